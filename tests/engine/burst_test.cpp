// Radial bursts: directions stepped through the range, emission until stopped, short-lived
// particles on the stage by default, and nothing left once the scene that made them is gone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/burst.h"
#include "runtime_fixture.h"

namespace {

std::vector<double> rotationsOnStage(eng::Runtime& rt, std::size_t from) {
    std::vector<double> out;
    const auto& kids = rt.display().stage()->children();
    for (std::size_t i = from; i < kids.size(); ++i) out.push_back(kids[i]->rotation());
    return out;
}

TEST(Burst, StepsItsDirectionsAndEmitsUntilStopped) {
    enginetest::RuntimeFixture f;
    std::size_t before = f.rt.display().stage()->numChildren();
    auto burst = eng::newBurst(f.rt, {"sparks", 100, 100, 4, 0, 360, 92, false, true, nullptr});
    burst->start();
    // One emission at once: 4 particles, turned along 0, 92, 184 and 276 degrees.
    EXPECT_EQ(rotationsOnStage(f.rt, before), (std::vector<double>{0, 92, 184, 276}));
    f.frames(5);  // ~83 ms: a second emission, going on round the circle (368 -> 8 ...)
    EXPECT_EQ(f.rt.display().stage()->numChildren() - before, 8u);
    burst->stop();
    f.frames(60);  // their life is short: all gone, and the burst has let go of its listener
    EXPECT_EQ(f.rt.display().stage()->numChildren(), before);
    EXPECT_EQ(f.rt.liveCounts().frameListeners, 0u);
}

TEST(Burst, GravityPullsItsParticlesDown) {
    for (bool gravity : {false, true}) {
        enginetest::RuntimeFixture f;
        auto group = f.rt.display().newGroup();
        auto burst = eng::newBurst(f.rt, {"rain", 0, 0, 1, 0, 360, 92, gravity, false, group});
        burst->start();
        burst->stop();
        f.frames(10);
        ASSERT_EQ(group->numChildren(), 1u);
        EXPECT_EQ(group->child(0)->y() > 1, gravity) << gravity;  // sent along 0 degrees: level unless pulled
    }
}

}  // namespace
