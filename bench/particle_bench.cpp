// One frame of the particle simulation with 10,000 live image particles that fade in, turn,
// change velocity and scale every frame. The counter "per_particle" is the time per particle
// per frame; the aim is well under a microsecond.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "classes/ParticleZindle.h"
#include "engine/console.h"
#include "engine/display.h"
#include "engine/image_library.h"

namespace {

// A valid 1 x 1 RGBA PNG.
const unsigned char onePixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
    0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
    0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// A multiple of the eight particles per burst, so 1250 bursts land on it exactly and the equality
// check at the end can hold.
constexpr std::size_t particleCount = 10000;

void FrameWithTenThousandImageParticles(benchmark::State& state) {
    // The process id keeps parallel runs from deleting each other's image.
    const auto dir = std::filesystem::temp_directory_path() / ("bvt-particle-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "image");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // image library can read it.
    std::ofstream(dir / "image/p2.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(onePixelPng), sizeof onePixelPng);

    eng::Console console(false);
    eng::ImageLibrary images(dir, console);
    eng::Display display(images, nullptr);
    // The engine's clock captures this variable by reference, so assigning to it is what moves
    // time on. The fixed seed repeats the same random sequence in each run.
    std::int64_t now = 0;
    std::mt19937_64 generator(1);
    particles::ParticleZindle engine(display, console, [&] { return now; }, [&] { return generator(); });
    auto world = display.newGroup();

    auto emitter = engine.newEmitter({.name = "LoopEm", .x = 512, .y = 384, .rotation = 0});
    emitter->setParentGroup(world);
    // Lifetime and both delays of 1e12 ms, with killOutsideScreen off, keep particles from
    // expiring or being culled, so the load stays constant.
    engine.newParticleType("leafPt", {.scaleStart = 1, .scaleVariation = 1, .scaleInSpeed = 0.1, .scaleMax = 3,
                                      .scaleOutDelay = 1e12, .velocityStart = 100, .velocityVariation = 400,
                                      .velocityChange = -0.05, .directionVariation = 360, .rotationVariation = 460,
                                      .rotationChange = 30, .alphaStart = 0.91, .fadeInSpeed = 0.5,
                                      .fadeOutDelay = 1e12, .killOutsideScreen = false, .lifeTime = 1e12,
                                      .imagePath = particles::FileList{"image/p2.png"}, .imageWidth = 9,
                                      .imageHeight = 6});
    engine.attachParticleType("LoopEm", "leafPt", 500, 300, 0);
    // This frame must precede the bursts, as it sets their deltaT: 500 per second times 0.016 s
    // gives eight.
    now = 16;
    engine.enterFrame();  // deltaT 16: eight particles per burst
    while (engine.activeParticles().size() < particleCount) engine.startEmitter("LoopEm", true);

    int frame = 1;
    for (auto _ : state) {
        ++frame;
        // Deriving the time from the frame count stops rounding from adding up: frames 2, 3 and 4
        // fall at 33, 50 and 66 ms.
        now = static_cast<std::int64_t>(frame) * 1000 / 60;
        engine.enterFrame();
    }
    if (engine.activeParticles().size() != particleCount) state.SkipWithError("particles were lost");
    // The count is multiplied by the iterations, divided by the time and inverted: 1000 iterations
    // in 2 s would show 200 ns.
    state.counters["per_particle"] = benchmark::Counter(static_cast<double>(particleCount),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    // With an error code, a failed cleanup does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

BENCHMARK(FrameWithTenThousandImageParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
