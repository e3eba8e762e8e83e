// A generated picture read back from its PNG, pixel by pixel, so a test can check what the art
// itself holds where the game places it.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <memory>

namespace art_test {

// 8-bit channels, alpha not premultiplied.
struct Pixel {
    int r, g, b, a;
};

class Picture {
public:
    // Reads `file`; loaded() tells whether that worked.
    explicit Picture(const std::filesystem::path& file) {
        Surface raw(IMG_Load(file.string().c_str()));
        if (raw) surface_.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The pixel in column x and row y, both within the picture.
    Pixel at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Surface = std::unique_ptr<SDL_Surface, Free>;
    Surface surface_;
};

}  // namespace art_test
