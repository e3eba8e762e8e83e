// The cost of drawing one frame with the software renderer at 1366 x 768: a stage of 500 images
// of 64 x 64 scattered over the content area and its margins, each turned and scaled (argument 1)
// or upright at their own size (argument 0, for comparison: SDL blits those without triangles).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/console.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/image_library.h"
#include "engine/renderer.h"

namespace {

// A 64 x 64 picture with a gradient and a transparent corner, so blending does real work.
std::filesystem::path writeTile() {
    auto dir = std::filesystem::temp_directory_path() / ("bvt-render-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < 64; ++x) {
            Uint8* p = row + x * 4;
            p[0] = static_cast<Uint8>(x * 4);
            p[1] = static_cast<Uint8>(y * 4);
            p[2] = 128;
            p[3] = (x + y < 20) ? 0 : 255;
        }
    }
    IMG_SavePNG(s, (dir / "tile.png").string().c_str());
    SDL_FreeSurface(s);
    return dir;
}

void BM_SoftwareFrame500Images(benchmark::State& state) {
    auto dir = writeTile();
    eng::Console console{false};
    eng::ImageLibrary images{dir, console};
    auto fonts = std::make_shared<eng::Fonts>();
    eng::Display display{images, fonts};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(-171, 1024 + 171), y(0, 768), angle(0, 360), scale(0.5, 1.5);
    for (int i = 0; i < 500; ++i) {
        auto image = display.newImage("tile.png", 64, 64);
        image->setPosition(x(rng), y(rng));
        double turn = angle(rng), size = scale(rng);
        if (state.range(0) == 0) continue;
        image->setRotation(turn);
        image->setScale(size);
    }
    auto renderer = eng::Renderer::createSoftware(1366, 768, images, *fonts);
    for (auto _ : state) {
        renderer->draw(*display.stage(), {}, true);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    renderer.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SoftwareFrame500Images)->ArgName("turned")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
