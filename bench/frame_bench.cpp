// One frame of the engine: update (timers, tweens, listeners) and a software render at
// 1366 x 768, for a stage of 500 images with 200 running tweens.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/fonts.h"
#include "engine/renderer.h"
#include "engine/runtime.h"

namespace {

eng::RuntimeOptions options() {
    eng::RuntimeOptions o;
    o.assetsDir = BVT_ASSETS_DIR;
    o.documentsDir = std::filesystem::temp_directory_path() / "bvt-frame-bench";
    o.echoConsole = false;
    return o;
}

void buildStage(eng::Runtime& rt) {
    auto& d = rt.display();
    for (int i = 0; i < 500; ++i) {
        auto img = d.newImage(i % 2 ? "ball.png" : "vertical-wood.png", 64, 64);
        img->setPosition((i * 37) % 1300 - 100, (i * 53) % 800);
        img->setRotation(i * 7.0);
        if (i < 200) {
            eng::TweenSpec s;
            s.time = 1000000000000;  // runs for the whole benchmark
            s.to.x = img->x() + 300;
            s.to.rotation = 720;
            rt.tween(img, s);
        }
    }
}

void BM_FrameUpdateOnly(benchmark::State& state) {
    eng::Runtime rt(options());
    buildStage(rt);
    for (auto _ : state) rt.runFrame(false);
    state.counters["tweens"] = static_cast<double>(rt.liveCounts().tweens);
}
BENCHMARK(BM_FrameUpdateOnly);

void BM_FrameUpdateAndSoftwareRender(benchmark::State& state) {
    eng::Runtime rt(options());
    rt.setRenderer(eng::Renderer::createSoftware(1366, 768, rt.images(), rt.fonts()));
    buildStage(rt);
    for (auto _ : state) rt.runFrame(true);
}
BENCHMARK(BM_FrameUpdateAndSoftwareRender)->Unit(benchmark::kMillisecond);

}  // namespace
