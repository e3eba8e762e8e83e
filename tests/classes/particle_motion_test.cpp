// Motion of one particle frame by frame: fading, scaling, rotation and velocity change, bounds
// and bounces, kill time, and particles whose display object went with its scene.
#include <cmath>
#include <numbers>

#include "classes/particle_fixture.h"

namespace particles::testing {
namespace {

// What one frame should leave; unset fields are not checked.
struct Step {
    int ms;  // length of the frame
    std::optional<double> x{}, xSpeed{}, ySpeed{}, alpha{}, scale{}, rotation{};
    bool gone = false;
};

struct MotionCase {
    const char* name = "";
    ParticlePropsPatch prop{};
    double emitterX = 100;
    double emitterRotation = 0;
    std::vector<double> fractions{};  // random draws at birth: file, direction, scale, rotation, speed
    std::vector<Step> steps{};
};

// Every particle here is born by a burst after a 20 ms frame at a rate that makes exactly one,
// at t = 20, from an emitter at (emitterX, 300).
class Motion : public ParticleTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(Motion, FollowsItsTypeFrameByFrame) {
    const MotionCase& c = GetParam();
    emitter("e", c.emitterX, 300, c.emitterRotation);
    imageType("t", c.prop);
    engine.attachParticleType("e", "t", 50, 300, 0);
    frame(20);
    fractions = c.fractions;
    engine.startEmitter("e", true);
    ASSERT_EQ(live(), 1u);
    const eng::NodePtr held = group->child(0);
    const eng::DisplayObject& node = *held;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        frame(s.ms);
        SCOPED_TRACE(::testing::Message() << "step " << i << " at " << now << " ms");
        if (s.gone) {
            EXPECT_EQ(live(), 0u);
            EXPECT_EQ(group->numChildren(), 0u) << "its display object is removed with it";
            continue;
        }
        ASSERT_EQ(live(), 1u);
        const Particle& p = engine.activeParticles()[0];
        constexpr double eps = 1e-9;
        if (s.x) {
            EXPECT_NEAR(p.x, *s.x, eps);
            EXPECT_NEAR(node.x(), *s.x, eps);
        }
        if (s.xSpeed) {
            EXPECT_NEAR(p.xSpeed, *s.xSpeed, eps);
        }
        if (s.ySpeed) {
            EXPECT_NEAR(p.ySpeed, *s.ySpeed, eps);
        }
        if (s.alpha) {
            EXPECT_NEAR(p.alpha, *s.alpha, eps);
            EXPECT_NEAR(node.alpha(), std::min(1.0, *s.alpha), eps);
        }
        if (s.scale) {
            EXPECT_NEAR(p.scale, *s.scale, eps);
            EXPECT_NEAR(node.xScale(), *s.scale, eps);
            EXPECT_NEAR(node.yScale(), *s.scale, eps);
        }
        if (s.rotation) {
            EXPECT_NEAR(node.rotation(), *s.rotation, eps);
        }
    }
}

// Frames of `n` x `ms` with no check, then `last`.
std::vector<Step> after(int n, int ms, Step last) {
    std::vector<Step> steps(static_cast<std::size_t>(n), Step{ms});
    steps.push_back(last);
    return steps;
}

std::vector<Step> concat(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    ParticleMotion, Motion,
    ::testing::Values(
        // Fade-out time 170: alpha 1 up to and at it, then -0.04 a frame; below 0.001 at the 25th.
        MotionCase{.name = "fadesOutAfterItsDelayAndGoesBelowAThousandth",
                   .prop = {.velocityStart = 0, .fadeOutSpeed = -2, .fadeOutDelay = 150},
                   .steps = concat({{.ms = 130, .alpha = 1}, {.ms = 20, .alpha = 1}, {.ms = 10, .alpha = 0.98}},
                                   concat(after(23, 20, {.ms = 20, .alpha = 0.02}), {{.ms = 20, .gone = true}}))},
        // The cut-off is an alpha below 0.001: -0.01 in a 20 ms frame leaves 0.005, which lives on;
        // -0.0045 in a 9 ms frame leaves 0.0005, which is gone.
        MotionCase{.name = "livesAtFiveThousandthsAndGoesBelowAThousandth",
                   .prop = {.velocityStart = 0, .alphaStart = 0.015, .fadeOutSpeed = -0.5, .fadeOutDelay = 0},
                   .steps = {{.ms = 20, .alpha = 0.005}, {.ms = 9, .gone = true}}},
        // 0.09 to go at 0.01 a frame: 1 after 180 ms, held there until the fade-out time.
        MotionCase{.name = "fadesInToOne",
                   .prop = {.velocityStart = 0, .alphaStart = 0.91, .fadeInSpeed = 0.5},
                   .steps = concat(after(7, 20, {.ms = 20, .alpha = 0.99}),
                                   {{.ms = 20, .alpha = 1}, {.ms = 500, .alpha = 1}})},
        // Scale-out time 120: +0.2 a frame up to scaleMax 1.5, unchanged at 120, then -0.2 a frame.
        MotionCase{.name = "scalesInUpToScaleMaxThenOutUntilBelowZero",
                   .prop = {.scaleInSpeed = 10, .scaleOutSpeed = -10, .scaleMax = 1.5, .scaleOutDelay = 100,
                            .velocityStart = 0},
                   .steps = concat({{.ms = 20, .scale = 1.2}, {.ms = 20, .scale = 1.4}, {.ms = 20, .scale = 1.5},
                                    {.ms = 40, .scale = 1.5}, {.ms = 20, .scale = 1.3}},
                                   concat(after(5, 20, {.ms = 20, .scale = 0.1}), {{.ms = 20, .gone = true}}))},
        MotionCase{.name = "defaultsNeverScale",
                   .prop = {.scaleStart = 1.5, .velocityStart = 0, .lifeTime = 100000},
                   .steps = {{.ms = 20, .scale = 1.5}, {.ms = 60000, .scale = 1.5}}},
        // The leaf: 30 degrees a frame and -0.05 on the x step a frame, whatever the frame's length
        // and the particle's own direction (90 degrees, down).
        MotionCase{.name = "rotationAndVelocityChangePerFrameAlongTheEmitter",
                   .prop = {.velocityStart = 100, .velocityChange = -0.05, .directionVariation = 360,
                            .rotationChange = 30},
                   .fractions = {0, 0.25},
                   .steps = {{.ms = 10, .x = 99.95, .xSpeed = -0.05, .ySpeed = 2, .rotation = 30},
                             {.ms = 40, .x = 99.85, .xSpeed = -0.1, .ySpeed = 2, .rotation = 60}}},
        MotionCase{.name = "velocityChangeFollowsTheEmittersRotation",
                   .prop = {.velocityStart = 0, .velocityChange = 1},
                   .emitterRotation = 180,
                   .steps = {{.ms = 20, .x = 99, .xSpeed = -1, .ySpeed = 0},
                             {.ms = 20, .x = 97, .xSpeed = -2, .ySpeed = 0}}},
        // 600 pixels per second born in a 20 ms frame: 12 a frame for good.
        MotionCase{.name = "stepIsFixedAtBirth",
                   .prop = {.velocityStart = 600, .killOutsideScreen = false},
                   .steps = {{.ms = 10, .x = 112}, {.ms = 100, .x = 124}}},
        MotionCase{.name = "bouncesBackAtHalfItsStep",
                   .prop = {.velocityStart = 200, .bounceX = true, .bounciness = 0.5},
                   .emitterX = 1022,
                   .steps = {{.ms = 20, .x = 1026, .xSpeed = -2}, {.ms = 20, .x = 1024, .xSpeed = -2},
                             {.ms = 20, .x = 1022, .xSpeed = -2}}},
        MotionCase{.name = "reversedAndHalvedAgainWhileStillOutside",
                   .prop = {.velocityStart = 200, .bounceX = true, .bounciness = 0.5},
                   .emitterX = 1030,
                   .steps = {{.ms = 20, .x = 1034, .xSpeed = -2}, {.ms = 20, .x = 1032, .xSpeed = 1},
                             {.ms = 20, .x = 1033, .xSpeed = -0.5}}},
        MotionCase{.name = "rightEdgeIsInside",
                   .prop = {.velocityStart = 200},
                   .emitterX = 1016,
                   .steps = {{.ms = 20, .x = 1020}, {.ms = 20, .x = 1024}, {.ms = 20, .gone = true}}},
        MotionCase{.name = "leftEdgeIsInside",
                   .prop = {.velocityStart = 200, .directionVariation = 360},
                   .emitterX = 8,
                   .fractions = {0, 0.5},
                   .steps = {{.ms = 20, .x = 4}, {.ms = 20, .x = 0}, {.ms = 20, .gone = true}}},
        // Kill time 1020: alive at the frame stamped 1020, deleted at the next.
        MotionCase{.name = "outsideWithoutKillLivesUntilItsKillTime",
                   .prop = {.velocityStart = 200, .killOutsideScreen = false, .lifeTime = 1000},
                   .emitterX = 1022,
                   .steps = {{.ms = 20, .x = 1026}, {.ms = 980, .x = 1030}, {.ms = 1, .gone = true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, EmitterThatFollowsATargetEmitsWhereTheTargetIsNow) {
    emitter("e");
    imageType("t", {.velocityStart = 0});
    engine.attachParticleType("e", "t", 50, 300, 0);
    auto target = display.newCircle(300, 400, 5);
    engine.setEmitterTarget("e", target, true, 45, 5, -5);
    frame(20);
    engine.startEmitter("e", true);
    target->setPosition(600, 600);
    engine.startEmitter("e", true);
    frame(20);
    ASSERT_EQ(live(), 2u);
    EXPECT_EQ(engine.activeParticles()[0].x, 305) << "born at the target plus the offsets, and stays";
    EXPECT_EQ(engine.activeParticles()[0].y, 395);
    EXPECT_EQ(engine.activeParticles()[1].x, 605);
    EXPECT_EQ(engine.activeParticles()[1].y, 595);
}

TEST_F(ParticleTest, RandomDrawsComeInTheirOrder) {
    emitter("e", 100, 300, 10);
    imageType("t", {.scaleVariation = 2, .velocityStart = 100, .velocityVariation = 400,
                    .directionVariation = 360, .rotationStart = 5, .rotationVariation = 100,
                    .imagePath = FileList{"a.png", "b.png", "c.png", "a.png"}});
    engine.attachParticleType("e", "t", 50, 300, 0);
    frame(20);
    fractions = {0.5, 0.25, 0.5, 0.125, 0.75};  // file 3, direction 100, scale 2, rotation 17, speed 400
    engine.startEmitter("e", true);
    ASSERT_EQ(live(), 1u);
    const Particle& p = engine.activeParticles()[0];
    EXPECT_EQ(static_cast<const eng::Image&>(*group->child(0)).file(), "c.png");
    EXPECT_EQ(p.scale, 2);
    EXPECT_EQ(p.rotation, 17);
    EXPECT_NEAR(p.xSpeed, 400 * std::cos(100 * std::numbers::pi / 180) * 0.02, 1e-12);
    EXPECT_NEAR(p.ySpeed, 400 * std::sin(100 * std::numbers::pi / 180) * 0.02, 1e-12);
    EXPECT_EQ(p.killTime, 10020);
    EXPECT_EQ(*p.emitterName, "e");
    EXPECT_EQ(*p.PTypeName, "t");
}

TEST_F(ParticleTest, ParticleWhoseSceneWentMovesOnUnseenUntilItsKillTime) {
    auto scene = display.newGroup();
    auto e = engine.newEmitter({.name = "e", .x = 100, .y = 100, .rotation = 0});
    e->setParentGroup(scene);
    imageType("t", {.lifeTime = 100});
    engine.attachParticleType("e", "t", 500, 300, 0);
    engine.startEmitter("e", true);
    ASSERT_EQ(live(), 16u);
    scene->removeSelf();
    scene.reset();
    ASSERT_TRUE(engine.activeParticles()[0].node.expired());
    frame(50);
    EXPECT_EQ(live(), 16u);
    frame(51);
    EXPECT_EQ(live(), 0u);
}

TEST_F(ParticleTest, FramesAfterAGapTakeTheWholeGapAtOnce) {
    auto e = emitter("e");
    imageType("t", {.lifeTime = 500});
    engine.attachParticleType("e", "t", 500, 100000, 0);
    engine.startEmitter("e");
    frame(16);
    ASSERT_EQ(live(), 8u);
    frame(1000);  // the listener was off for a second
    EXPECT_EQ(engine.deltaT, 1000);
    EXPECT_EQ(live(), 500u) << "the old ones expired, and the link emitted the whole gap's share";
}

}  // namespace
}  // namespace particles::testing
