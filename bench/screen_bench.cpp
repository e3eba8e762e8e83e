// Drawing one frozen frame of each screen with the software renderer, at the default window size
// (1366 x 768) and at 2560 x 1440. Each screen is reached by playing the game on the virtual clock;
// only the draw is timed. BM_FullScreenCopy is the floor: one opaque full-screen texture copied
// by SDL itself.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "bench_game.h"
#include "engine/physics_world.h"
#include "engine/renderer.h"

namespace {

using benchgame::Game;

// A profile in which level 8 was won, so level 9 is open on the grid.
std::string profileWithLevelEightWon() {
    std::string levels;
    for (int n = 1; n <= 26; ++n) {
        if (n > 1) levels += ",";
        levels += n == 8 ? R"({"attempts":1,"highScore":200000})" : R"({"attempts":0,"highScore":0})";
    }
    return R"({"soundVolume":1,"currentLevel":1,"levels":[)" + levels + R"(],"version":4})";
}

struct Screen {
    const char* name;
    std::string profile;
    std::function<void(Game&)> reach;
};

const Screen screens[] = {
    {"title", "", [](Game& g) { g.toTitle(); }},
    {"grid", "", [](Game& g) { g.openGrid(); }},
    {"level1_rest", "", [](Game& g) { g.toLevelOne(); }},
    {"level1_shot", "",
     [](Game& g) {
         g.toLevelOne();
         g.fling(210, 518, 150, 500);
         g.runUntil(g.rt->now() + 200);  // the ghost in flight, the camera following it
     }},
    {"story9_shot", profileWithLevelEightWon(),
     [](Game& g) {
         g.openGrid();
         g.tap(222, 374);  // level 9
         g.runUntil(8000);
         g.fling(210, 518, 100, 560);
         g.runUntil(g.rt->now() + 300);
     }},
    {"result", "",
     [](Game& g) {
         g.winLevelOne();
         g.runUntil(g.rt->now() + 2600);  // all three star bursts are flying
     }},
};

const struct {
    int width, height;
} outputSizes[] = {{1366, 768}, {2560, 1440}};

// Frames drawn before timing, so that whatever the renderer keeps from frame to frame is made.
constexpr int warmUpFrames = 10;

// The timed work, kept out of line so that an instruction counter can single it out
// (valgrind --tool=callgrind --toggle-collect=*drawFrozenFrame*).
[[gnu::noinline]] void drawFrozenFrame(eng::Renderer& renderer, const eng::Group& stage,
                                       std::span<const eng::DebugOutline> outlines) {
    renderer.draw(stage, outlines, true);
}

void drawScreen(benchmark::State& state, const Screen& screen, int width, int height) {
    Game g(screen.profile);
    screen.reach(g);
    auto renderer = eng::Renderer::createSoftware(width, height, g.rt->images(), g.rt->fonts());
    const auto& stage = *g.rt->display().stage();
    auto outlines = g.rt->physics().outlines();
    for (int i = 0; i < warmUpFrames; ++i) renderer->draw(stage, outlines, true);
    for (auto _ : state) drawFrozenFrame(*renderer, stage, outlines);
    state.counters["nodes"] = static_cast<double>(g.rt->liveCounts().nodes);
}

struct SdlFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

[[gnu::noinline]] void copyFullScreen(SDL_Renderer* renderer, SDL_Texture* texture) {
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderFlush(renderer);
}

void fullScreenCopy(benchmark::State& state, int width, int height) {
    std::unique_ptr<SDL_Surface, SdlFree> target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    std::unique_ptr<SDL_Surface, SdlFree> picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    std::unique_ptr<SDL_Renderer, SdlFree> renderer(SDL_CreateSoftwareRenderer(target.get()));
    if (!target || !picture || !renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_FillRect(picture.get(), nullptr, SDL_MapRGBA(picture->format, 40, 90, 160, 255));
    std::unique_ptr<SDL_Texture, SdlFree> texture(SDL_CreateTextureFromSurface(renderer.get(), picture.get()));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    for (auto _ : state) copyFullScreen(renderer.get(), texture.get());
}

const bool registered = [] {
    for (const auto& size : outputSizes) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "/" + std::string.
        std::string suffix = "/";
        suffix.append(std::to_string(size.width)).append("x").append(std::to_string(size.height));
        benchmark::RegisterBenchmark(("BM_FullScreenCopy" + suffix).c_str(), fullScreenCopy, size.width, size.height)
            ->Unit(benchmark::kMillisecond);
        for (const Screen& screen : screens)
            benchmark::RegisterBenchmark(("BM_DrawScreen/" + std::string(screen.name) + suffix).c_str(), drawScreen,
                                         screen, size.width, size.height)
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
