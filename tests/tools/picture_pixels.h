// A PNG read back pixel by pixel, for tests that look at the art itself or at a screenshot of
// it, and the contrast of two colours as a reader perceives it.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace art_test {

// 8-bit channels, straight (not premultiplied) alpha.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        Surface raw(IMG_Load(file.string().c_str()));
        if (raw) surface_.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The pixel in column x, row y; outside the picture it is transparent.
    Rgba at(int x, int y) const {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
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

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
inline double luminance(Rgba c) {
    auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
inline double contrast(Rgba a, Rgba b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace art_test
