// A saved screenshot read back from its PNG and probed at content points, so a test can assert
// what the player sees. A probe takes the mean colour of a 5 x 5 pixel square and compares it
// with a tolerance: place probes inside a region, a few pixels from its edges, so that a shift of
// an edge by a pixel does not change what they see.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/letterbox.h"

namespace shot_test {

// 8-bit channels.
struct Colour {
    int r, g, b;
};

// What a player should see at a content point.
struct Probe {
    const char* what;
    double x, y;  // content coordinates
    Colour want;
    int tolerance = 16;  // per channel
};

// A picture as the player sees it: centred at content (x, y) and shown `shownWidth` x
// `shownHeight` content units, while its art is drawn in a frame of `frameWidth` x `frameHeight`
// units (the asset generator draws every button in a 100 x 100 frame, other art in its pixels).
struct Placed {
    double x, y, shownWidth, shownHeight, frameWidth, frameHeight;

    // A probe of the content point that shows point (u, v) of the art's frame.
    Probe probe(const char* what, double u, double v, Colour want, int tolerance = 16) const {
        return {what, x + (u - frameWidth / 2) * shownWidth / frameWidth,
                y + (v - frameHeight / 2) * shownHeight / frameHeight, want, tolerance};
    }
};

// Where a test writes its pictures: its own folder, or BVT_SHOTS_DIR when that is set, for a
// person to look at them.
inline std::filesystem::path shotsDir(const std::filesystem::path& ownFolder) {
    const char* dir = std::getenv("BVT_SHOTS_DIR");
    return dir && *dir ? std::filesystem::path(dir) : ownFolder / "shots";
}

class Screenshot {
public:
    // Reads `file`; loaded() tells whether that worked. The letterbox is the one of the
    // picture's size, as the renderer draws through it.
    explicit Screenshot(const std::filesystem::path& file) {
        Surface raw(IMG_Load(file.string().c_str()));
        if (raw) surface_.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (surface_) letterbox_ = eng::Letterbox::fit(surface_->w, surface_->h);
    }
    bool loaded() const { return surface_ != nullptr; }

    // The mean colour of the 5 x 5 pixels around the pixel that shows content point (x, y).
    Colour at(double x, double y) const {
        const eng::Vec2 w = letterbox_.toWindow({x, y});
        const int px = static_cast<int>(std::floor(w.x)), py = static_cast<int>(std::floor(w.y));
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int sx = px + dx, sy = py + dy;
                if (sx < 0 || sy < 0 || sx >= surface_->w || sy >= surface_->h) continue;
                const auto* p = static_cast<const Uint8*>(surface_->pixels) + sy * surface_->pitch + sx * 4;
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
                ++n;
            }
        }
        if (n == 0) return {-1, -1, -1};
        return {(sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n};
    }

    ::testing::AssertionResult shows(const Probe& probe) const {
        const Colour got = at(probe.x, probe.y);
        if (std::abs(got.r - probe.want.r) <= probe.tolerance && std::abs(got.g - probe.want.g) <= probe.tolerance &&
            std::abs(got.b - probe.want.b) <= probe.tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << probe.what << " at (" << probe.x << ", " << probe.y << "): got (" << got.r << ", " << got.g << ", "
               << got.b << "), want (" << probe.want.r << ", " << probe.want.g << ", " << probe.want.b << ")";
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Surface = std::unique_ptr<SDL_Surface, Free>;
    Surface surface_;
    eng::Letterbox letterbox_;
};

// Reads `file` and checks every probe on it.
inline void expectShows(const std::filesystem::path& file, std::initializer_list<Probe> probes) {
    SCOPED_TRACE(file.filename().string());
    const Screenshot shot(file);
    ASSERT_TRUE(shot.loaded()) << IMG_GetError();
    for (const Probe& probe : probes) EXPECT_TRUE(shot.shows(probe));
}

}  // namespace shot_test
