// Whole-game figures: the busiest screen drawn by the software renderer, start-up to the first
// drawn frame of the title screen, and the peak resident size over a full play of level 1.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "app/app.h"
#include "bench_game.h"
#include "engine/physics_world.h"
#include "engine/renderer.h"
#include "engine/runtime.h"

namespace {

using benchgame::Game;

void BM_ResultScreenWithStarBurstsDrawn(benchmark::State& state) {
    Game g;
    g.winLevelOne();
    g.runUntil(g.rt->now() + 2600);  // all three star bursts are flying
    auto renderer = eng::Renderer::createSoftware(1366, 768, g.rt->images(), g.rt->fonts());
    for (auto _ : state) renderer->draw(*g.rt->display().stage(), g.rt->physics().outlines(), true);
    state.counters["nodes"] = static_cast<double>(g.rt->liveCounts().nodes);
}
BENCHMARK(BM_ResultScreenWithStarBurstsDrawn)->Unit(benchmark::kMillisecond);

// One screenshot of that screen written as PNG (drawn once before): the encoder and the file.
void BM_ScreenshotOfTheResultScreen(benchmark::State& state) {
    Game g;
    g.winLevelOne();
    g.runUntil(g.rt->now() + 2600);
    auto renderer = eng::Renderer::createSoftware(1366, 768, g.rt->images(), g.rt->fonts());
    renderer->draw(*g.rt->display().stage(), g.rt->physics().outlines(), true);
    const std::filesystem::path file = g.docs / "shot.png";
    for (auto _ : state)
        if (!renderer->savePng(file)) state.SkipWithError("screenshot not written");
    state.counters["fileKiB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
}
BENCHMARK(BM_ScreenshotOfTheResultScreen)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstDrawnTitleFrame(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        g.rt->setRenderer(eng::Renderer::createSoftware(1366, 768, g.rt->images(), g.rt->fonts()));
        g.app->start();
        while (g.rt->scenes().currentName() != "mainmenu") g.rt->runFrame(false);
        g.rt->runFrame(true);
    }
}
BENCHMARK(BM_StartUpToFirstDrawnTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FullPlayOfLevelOnePeakResidentSize(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        g.winLevelOne();
        g.runUntil(g.rt->now() + 4000);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRssMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_FullPlayOfLevelOnePeakResidentSize)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
