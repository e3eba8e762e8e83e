#include "engine/image_library.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/console.h"

namespace eng {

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
    std::string path = (dir_ / file).string();
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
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
