#include "engine/image_library.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/console.h"
#include "engine/regular_file.h"

namespace eng {

void SurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace {

// Images beyond these are refused from their header, before decoding: the pixels alone would take
// too much memory, and the decoder itself may fail on them.
constexpr uint32_t maxImageSide = 8192;
constexpr uint64_t maxDecodedBytes = uint64_t{64} << 20;  // 4 bytes a pixel
// The file itself: the pixels plus room for PNG's own framing.
constexpr std::size_t maxImageFileBytes = std::size_t{65} << 20;

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Whether `bytes` start as a PNG (the signature, then the IHDR chunk) of a size within the limits.
bool pngHeaderFits(std::string_view bytes) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || bytes.compare(0, 8, std::string_view(reinterpret_cast<const char*>(signature), 8)) != 0 ||
        bytes.substr(12, 4) != "IHDR")
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint32_t width = bigEndian32(p + 16), height = bigEndian32(p + 20);
    return width > 0 && height > 0 && width <= maxImageSide && height <= maxImageSide &&
           uint64_t{width} * height * 4 <= maxDecodedBytes;
}

// What the alpha channel of decoded ARGB8888 pixels tells: whether every pixel is opaque and
// where the visible ones lie.
ImageLibrary::Info alphaFacts(const SDL_Surface& s) {
    const Uint32 alphaMask = s.format->Amask;
    bool opaque = true;
    int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x) {
            const Uint32 alpha = row[x] & alphaMask;
            if (alpha != alphaMask) opaque = false;
            if (alpha == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    PixelRect visible = x1 < 0 ? PixelRect{} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return {s.w, s.h, false, opaque, visible};
}

}  // namespace

struct ImageLibrary::Entry {
    SurfacePtr pixels;  // null once taken, or for a missing file
    Info info;
};

ImageLibrary::ImageLibrary(std::filesystem::path assetsDir, Console& console)
    : dir_(std::move(assetsDir)), console_(console) {
    IMG_Init(IMG_INIT_PNG);
}

ImageLibrary::~ImageLibrary() = default;

SurfacePtr ImageLibrary::decode(const std::string& file) const {
    // Only a regular file holding a PNG within the limits is decoded.
    const FileRead bytes = readRegularFile(dir_ / file, maxImageFileBytes);
    if (bytes.status != FileRead::Status::ok || !pngHeaderFits(bytes.text)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.text.data(), static_cast<int>(bytes.text.size()));
    SurfacePtr raw(stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr);
    if (!raw) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

ImageLibrary::Entry& ImageLibrary::load(const std::string& file) {
    auto it = entries_.find(file);
    if (it != entries_.end()) return *it->second;
    auto entry = std::make_unique<Entry>();
    entry->pixels = decode(file);
    if (const SDL_Surface* s = entry->pixels.get())
        entry->info = alphaFacts(*s);
    else
        console_.print("missing image", file);
    return *entries_.emplace(file, std::move(entry)).first->second;
}

ImageLibrary::Info ImageLibrary::info(const std::string& file) { return load(file).info; }

SurfacePtr ImageLibrary::takePixels(const std::string& file) {
    Entry& e = load(file);
    if (e.info.missing) return nullptr;
    return e.pixels ? std::move(e.pixels) : decode(file);
}

}  // namespace eng
