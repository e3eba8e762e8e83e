#include "engine/image_library.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string_view>

#include "engine/console.h"
#include "engine/regular_file.h"

namespace eng {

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

// The decoded image of `path`: a regular file holding a PNG within the limits; nullptr otherwise.
SDL_Surface* decodeImage(const std::filesystem::path& path) {
    const FileRead file = readRegularFile(path, maxImageFileBytes);
    if (file.status != FileRead::Status::ok || !pngHeaderFits(file.text)) return nullptr;
    SDL_RWops* bytes = SDL_RWFromConstMem(file.text.data(), static_cast<int>(file.text.size()));
    return bytes ? IMG_LoadTyped_RW(bytes, 1, "PNG") : nullptr;
}

}  // namespace

struct ImageLibrary::Entry {
    SDL_Surface* surface = nullptr;
    ~Entry() {
        if (surface) SDL_FreeSurface(surface);
    }
};

ImageLibrary::ImageLibrary(std::filesystem::path assetsDir, Console& console)
    : dir_(std::move(assetsDir)), console_(console) {
    IMG_Init(IMG_INIT_PNG);
}

ImageLibrary::~ImageLibrary() = default;

ImageLibrary::Entry& ImageLibrary::load(const std::string& file) {
    auto it = entries_.find(file);
    if (it != entries_.end()) return *it->second;
    auto entry = std::make_unique<Entry>();
    if (SDL_Surface* raw = decodeImage(dir_ / file)) {
        entry->surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    if (!entry->surface) console_.print("missing image", file);
    return *entries_.emplace(file, std::move(entry)).first->second;
}

ImageLibrary::Info ImageLibrary::info(const std::string& file) {
    Entry& e = load(file);
    if (!e.surface) return {};
    return {e.surface->w, e.surface->h, false};
}

SDL_Surface* ImageLibrary::surface(const std::string& file) { return load(file).surface; }

}  // namespace eng
