// Emission: shares per frame and per burst, the life of a link, replacement of types, freezing,
// emptying the engine, misuse errors and the mended faults.
#include <stdexcept>

#include "classes/particle_fixture.h"

namespace particles::testing {
namespace {

// ---- Shares per frame of a started emitter ----

struct FrameShareCase {
    const char* name;
    double rate;
    std::vector<int> frames;      // ms per frame, from the start
    std::vector<int> born;        // particles born in each frame
    // The counter is 1 after a frame that emits and grows by one for each that does not. It
    // multiplies the share: in the rate 30 case the fourth frame has 30 x 16 x 0.001 x 2 = 0.96
    // and emits nothing, the fifth has 30 x 17 x 0.001 x 3 = 1.53 and emits one.
    std::vector<int> skipCounts;  // _skipCnt after each frame
};

class FrameShares : public ParticleTest, public ::testing::WithParamInterface<FrameShareCase> {};

TEST_P(FrameShares, EachFrameEmitsTheFloorOfItsShare) {
    const FrameShareCase& c = GetParam();
    emitter("e");
    imageType("t");
    // A duration of 100000 ms keeps the link from ending during the test.
    engine.attachParticleType("e", "t", c.rate, 100000, 0);
    engine.startEmitter("e");
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        // Counting the difference gives the births of this frame alone, so no particle may expire
        // in these few frames.
        std::size_t before = live();
        frame(c.frames[i]);
        EXPECT_EQ(live() - before, static_cast<std::size_t>(c.born[i])) << "frame " << i;
        EXPECT_EQ(link()._skipCnt, c.skipCounts[i]) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Emission, FrameShares,
    ::testing::Values(FrameShareCase{"rate500", 500, {16, 17, 17, 16}, {8, 8, 8, 8}, {1, 1, 1, 1}},
                      // 30 x 16 x 0.001 = 0.48: nothing, counted again over two frames: 1.02.
                      FrameShareCase{"rate30CarriesItsShare", 30, {16, 17, 17, 16, 17}, {0, 1, 0, 0, 1},
                                     {2, 1, 2, 3, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, Rate500EmitsFourHundredEightyPerSecondAtSixtyFrames) {
    emitter("e");
    // The long lifeTime keeps all particles alive, so the live count equals the number born.
    imageType("t", {.lifeTime = 100000});
    engine.attachParticleType("e", "t", 500, 100000, 0);
    engine.startEmitter("e");
    // Subtracting the floored times gives steps of 16 and 17 ms that add up to 1000.
    for (int i = 1; i <= 60; ++i) frame(i * 1000 / 60 - (i - 1) * 1000 / 60);
    // A 17 ms frame is worth 8.5 but emits 8, and the half is dropped instead of carried over. So
    // 60 x 8 = 480 are born, not 500.
    EXPECT_EQ(live(), 480u);
}

// ---- Bursts ----

struct BurstCase {
    const char* name;
    std::optional<int> lastFrame;  // ms of the frame before the burst; none: before the first frame
    double rate, duration, delay;
    std::size_t born;
};

class Bursts : public ParticleTest, public ::testing::WithParamInterface<BurstCase> {};

// The burst works from the length of the last frame, not from the time passed since. It runs the
// link for one step and then stops the emitter, whether or not anything was born.
TEST_P(Bursts, EmitTheLastFramesShareAtOnceAndEndStopped) {
    const BurstCase& c = GetParam();
    auto e = emitter("e");
    imageType("t");
    engine.attachParticleType("e", "t", c.rate, c.duration, c.delay);
    // This frame only sets the length that the burst will use; the emitter has not been started
    // yet.
    if (c.lastFrame) frame(*c.lastFrame);
    engine.startEmitter("e", true);
    EXPECT_EQ(live(), c.born);
    EXPECT_EQ(group->numChildren(), c.born);
    EXPECT_FALSE(e->active);
    EXPECT_EQ(e->_activePtCount, 0);
    EXPECT_FALSE(engine.emitterIsActive("e"));
    // A further frame would add particles if the emitter or its link were still running.
    frame(16);
    EXPECT_EQ(live(), c.born) << "a burst emits nothing more at later frames";
}

// Both limits are strict. A delay of 16 ms is not yet over after a step of 16, and a duration of
// 16 ms is already used up by it, so neither case emits. Before any frame the burst gives 16,
// twice what a 16 ms frame gives.
INSTANTIATE_TEST_SUITE_P(
    Emission, Bursts,
    ::testing::Values(BurstCase{"beforeFirstFrame", std::nullopt, 500, 300, 0, 16},
                      BurstCase{"rate500After16", 16, 500, 300, 0, 8},
                      BurstCase{"rate500After17", 17, 500, 300, 0, 8},
                      BurstCase{"rate300After16", 16, 300, 300, 0, 4},
                      BurstCase{"rate300After17", 17, 300, 300, 0, 5},
                      BurstCase{"delayAsLongAsTheFrame", 16, 500, 300, 16, 0},
                      BurstCase{"durationPassedInOneStep", 16, 500, 16, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Life of a link ----

TEST_F(ParticleTest, LinkEmitsOnlyAfterItsDelayAndBeforeItsEnd) {
    auto e = emitter("e");
    imageType("t");
    engine.attachParticleType("e", "t", 100, 100, 50);  // one particle per 10 ms frame
    engine.startEmitter("e");
    std::vector<int> born;
    // The link ends at delay + duration = 150 ms; two more frames show that it does not start
    // again.
    for (int t = 10; t <= 170; t += 10) {
        std::size_t before = live();
        frame(10);
        born.push_back(static_cast<int>(live() - before));
        EXPECT_EQ(e->active, t < 150) << "at " << t;
    }
    // Sums of deltaT 60 ... 140 emit; 50 still waits; 150 ends the link and stops the emitter.
    EXPECT_EQ(born, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
}

TEST_F(ParticleTest, LoopingEmitterStartsAgainWhenItsLinkEnds) {
    // With loop set, the end of the last running link restarts the emitter instead of stopping it.
    auto e = engine.newEmitter({.name = "e", .x = 0, .y = 0, .rotation = 0, .loop = true});
    e->setParentGroup(group);
    imageType("t");
    engine.attachParticleType("e", "t", 100, 30, 0);
    engine.startEmitter("e");
    std::vector<int> born;
    for (int i = 0; i < 7; ++i) {
        std::size_t before = live();
        frame(10);
        born.push_back(static_cast<int>(live() - before));
        EXPECT_TRUE(e->active);
    }
    // With a duration of 30 the frames at 10 and 20 ms emit. The one at 30 ms ends the link and
    // restarts the emitter but emits nothing, which gives the pattern of two births and a gap.
    EXPECT_EQ(born, (std::vector<int>{1, 1, 0, 1, 1, 0, 1}));
}

TEST_F(ParticleTest, TwoLinksEndTheEmitterOnlyWhenBothHaveEnded) {
    auto e = emitter("e");
    imageType("short");
    imageType("long");
    engine.attachParticleType("e", "short", 100, 30, 0);
    engine.attachParticleType("e", "long", 100, 60, 0);
    engine.startEmitter("e");
    // The start counts the links that will run, and each link that ends takes one off. The emitter
    // stops when the count reaches 0.
    EXPECT_EQ(e->_activePtCount, 2);
    for (int t = 10; t <= 60; t += 10) {
        frame(10);
        EXPECT_EQ(e->active, t < 60) << "at " << t;
        // The short link ends at 30 ms and the long one at 60 ms, so the count goes from 2 to 1 to
        // 0.
        EXPECT_EQ(e->_activePtCount, t < 30 ? 2 : t < 60 ? 1 : 0) << "at " << t;
    }
}

TEST_F(ParticleTest, EmitterWithoutARunningLinkNeverEndsByItself) {
    auto bare = emitter("bare");
    auto empty = emitter("empty");
    imageType("t");
    // A link that never runs is never counted and so never ends. Only the end of a link stops an
    // emitter, which leaves this one active just like the one with no link.
    engine.attachParticleType("empty", "t", 500, 0, 0);  // delay + duration 0: never runs
    engine.startEmitter("bare");
    engine.startEmitter("empty");
    for (int i = 0; i < 10; ++i) frame(16);
    EXPECT_TRUE(bare->active);
    EXPECT_TRUE(empty->active);
    EXPECT_EQ(live(), 0u);
}

TEST_F(ParticleTest, AttachingAPairTwiceUpdatesItsOneLink) {
    emitter("e");
    imageType("t");
    engine.attachParticleType("e", "t", 30, 300, 0);
    engine.startEmitter("e");
    frame(16);
    // 30 x 16 x 0.001 = 0.48 emits nothing, so the counter has moved from 1 to 2 and its reset
    // below can be seen.
    ASSERT_EQ(link()._skipCnt, 2);
    // Attaching the same pair again overwrites the rate, duration and delay and sets the skip
    // counter back to 1.
    engine.attachParticleType("e", "t", 500, 200, 10);
    ASSERT_EQ(engine.links().size(), 1u);
    EXPECT_EQ(link().emissionRate, 500);
    EXPECT_EQ(link().duration, 200);
    EXPECT_EQ(link().delay, 10);
    EXPECT_EQ(link()._skipCnt, 1);
    // The running countdown keeps its 284 ms from the first duration; the new 200 takes effect at
    // the next start.
    EXPECT_EQ(link()._duration, 300 - 16) << "counters wait for the next start";
}

TEST_F(ParticleTest, DetachingRemovesThePairOrEveryLinkOfTheEmitter) {
    emitter("e");
    emitter("other");
    imageType("a");
    imageType("b");
    engine.attachParticleType("e", "a", 1, 1, 0);
    engine.attachParticleType("e", "b", 1, 1, 0);
    engine.attachParticleType("other", "a", 1, 1, 0);
    // Both names match only one link: "b" stays on this emitter, and "a" stays on the other one.
    engine.detachParticleTypes("e", "a");
    ASSERT_EQ(engine.links().size(), 2u);
    EXPECT_EQ(link(0).particleTypeName, "b");
    // A type name that is not known acts like no name at all: every link of the emitter goes. A
    // misspelt type therefore detaches more than one pair.
    engine.detachParticleTypes("e", "unknown type");
    ASSERT_EQ(engine.links().size(), 1u);
    EXPECT_EQ(link(0).emitterName, "other");
}

// ---- Replacement of types ----

TEST_F(ParticleTest, BurstsAfterSeveralDefinitionsOfANameAllEmitTheLastType) {
    // The first definition replaces nothing, so three definitions print two lines.
    for (const char* file : {"a.png", "b.png", "c.png"}) imageType("starPt", {.imagePath = FileList{file}});
    EXPECT_EQ(console.count("ParticleType DEMOLISH\tstarPt"), 2u);
    for (const char* name : {"one", "two", "three"}) {
        emitter(name);
        engine.attachParticleType(name, "starPt", 500, 300, 0);
    }
    for (const char* name : {"one", "two", "three"}) engine.startEmitter(name, true);
    // No frame has run yet, so each of the three bursts gives 16.
    ASSERT_EQ(group->numChildren(), 48u);
    for (const auto& node : group->children()) EXPECT_EQ(static_cast<const eng::Image&>(*node).file(), "c.png");
}

TEST_F(ParticleTest, ReplacingATypeChangesTheMotionOfItsLiveParticles) {
    emitter("e");
    imageType("t", {.velocityStart = 0});
    engine.attachParticleType("e", "t", 50, 300, 0);
    // Sets the frame length for the burst: 50 x 20 x 0.001 = 1 particle, which makes index 0 below
    // certain.
    frame(20);
    engine.startEmitter("e", true);
    ASSERT_EQ(live(), 1u);
    const double killTime = engine.activeParticles()[0].killTime;
    frame(20);
    EXPECT_EQ(engine.activeParticles()[0].rotation, 0);
    // Same name, new type. The live particle takes its rotation change from the new definition,
    // but the longer lifeTime applies only to later births.
    imageType("t", {.rotationChange = 30, .lifeTime = 99999});
    frame(20);
    // One frame of 20 ms adds the full 30, so rotationChange is a step per frame and not a rate
    // per second.
    EXPECT_EQ(engine.activeParticles()[0].rotation, 30);
    EXPECT_EQ(engine.activeParticles()[0].killTime, killTime) << "birth values stay";
}

// ---- Freeze and wake ----

TEST_F(ParticleTest, FrozenTimeIsGivenBackToEveryParticle) {
    emitter("e");
    imageType("t", {.velocityStart = 0, .lifeTime = 300});
    engine.attachParticleType("e", "t", 50, 300, 0);
    frame(20);
    engine.startEmitter("e", true);
    ASSERT_EQ(live(), 1u);
    // Measures each time relative to now, so the values can be compared before and after although
    // the clock has moved on.
    auto timesLeft = [&] {
        const Particle& p = engine.activeParticles()[0];
        return std::vector<double>{p.killTime - now, p._fadeOutTime - now, p._scaleOutTime - now};
    };
    const std::vector<double> before = timesLeft();
    ASSERT_EQ(before[0], 300);

    engine.freez();
    // These 2000 ms are far more than the lifeTime of 300, so the particle would be gone if frozen
    // time counted.
    for (int i = 0; i < 10; ++i) frame(200);
    EXPECT_EQ(engine.deltaT, 200) << "deltaT is measured while frozen";
    EXPECT_EQ(live(), 1u) << "nothing expires while frozen";
    // deltaT still holds the 200 ms of the last frozen frame, so this burst gives 50 x 200 x 0.001
    // = 10 particles beside the old one.
    engine.startEmitter("e", true);
    EXPECT_EQ(live(), 11u) << "a burst still emits while frozen";
    // Moves the stored end times forward by the length of the freeze, here 2000 ms.
    engine.wakeup();
    EXPECT_TRUE(engine.active);
    EXPECT_EQ(timesLeft(), before);
}

TEST_F(ParticleTest, WakeupShiftsOnlyOnceAndOnlyAfterAFreeze) {
    emitter("e");
    imageType("t", {.velocityStart = 0, .lifeTime = 300});
    engine.attachParticleType("e", "t", 50, 300, 0);
    frame(20);
    engine.startEmitter("e", true);
    const double killTime = engine.activeParticles()[0].killTime;

    // The clock is moved without running a frame, so any change to killTime can come only from
    // freez() or wakeup().
    now += 500;
    engine.wakeup();
    EXPECT_EQ(engine.activeParticles()[0].killTime, killTime) << "no freeze pending: nothing shifts";

    engine.freez();
    now += 100;
    // If this call replaced the stored time, the first 100 ms of the freeze would be lost to the
    // particles.
    engine.freez();
    EXPECT_EQ(engine._freezeTime, now - 100) << "a second freez keeps the first time";
    now += 100;
    engine.wakeup();
    // The shift runs from the first freez() to the wakeup(): 100 + 100 = 200 ms.
    EXPECT_EQ(engine.activeParticles()[0].killTime, killTime + 200);
    now += 100;
    engine.wakeup();
    EXPECT_EQ(engine.activeParticles()[0].killTime, killTime + 200) << "a second wakeup shifts nothing";
}

// ---- Emptying ----

TEST_F(ParticleTest, CleanUpEmptiesAFrozenEngineAndLeavesItActive) {
    emitter("one");
    emitter("two");
    imageType("a");
    imageType("b");
    engine.attachParticleType("one", "a", 500, 300, 0);
    engine.attachParticleType("two", "b", 500, 300, 0);
    engine.startEmitter("one", true);
    engine.startEmitter("two", true);
    // Two bursts of 16, both made before the first frame.
    ASSERT_EQ(group->numChildren(), 32u);
    // Freezing first shows that cleanUp() works on a stopped engine and also ends the freeze, so
    // the next user does not need a wakeup().
    engine.freez();
    console.clear();

    engine.cleanUp();
    EXPECT_TRUE(engine.emitterPool().empty());
    EXPECT_TRUE(engine.particleTypePool().empty());
    EXPECT_TRUE(engine.links().empty());
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(group->numChildren(), 0u);
    EXPECT_TRUE(engine.active);
    // Types are dropped before emitters, and the lines are compared in that order.
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"ParticleType DEMOLISH\ta", "ParticleType DEMOLISH\tb",
                                                         "emitter DEMOLISH", "emitter DEMOLISH"}));
}

// ---- Misuse ----

struct MisuseCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*call)(ParticleZindle& engine);
    // The console line carries the names in question, separated by tabs; the text of the exception
    // leaves them out.
    const char* line;
    const char* error;
};

class Misuse : public ParticleTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(Misuse, PrintsItsLineThenThrowsItsText) {
    const MisuseCase& c = GetParam();
    emitter("e");
    imageType("t");
    console.clear();
    try {
        c.call(engine);
        // Reached only if the call returns normally; without it a missing exception would be
        // reported only through the console check.
        ADD_FAILURE() << "no error raised";
    } catch (const ParticleError& error) {
        // The texts are compared letter by letter, odd spelling included, so changing a message in
        // the engine means changing it here too.
        EXPECT_STREQ(error.what(), c.error);
    }
    EXPECT_EQ(console.lines(), std::vector<std::string>{c.line});
    // A refused attach must not leave a half-made link behind.
    EXPECT_TRUE(engine.links().empty());
}

INSTANTIATE_TEST_SUITE_P(
    ParticleEngine, Misuse,
    ::testing::Values(
        MisuseCase{"attachUnknownEmitter", [](ParticleZindle& z) { z.attachParticleType("nope", "t", 1, 1, 0); },
                   "emiiter or particle type not exist\tnope\tt", "emiiter or particle type not exist"},
        MisuseCase{"attachUnknownType", [](ParticleZindle& z) { z.attachParticleType("e", "nope", 1, 1, 0); },
                   "emiiter or particle type not exist\te\tnope", "emiiter or particle type not exist"},
        MisuseCase{"detachUnknownEmitter", [](ParticleZindle& z) { z.detachParticleTypes("nope"); },
                   "emiiter not exist\tnope", "emiiter not exist"},
        MisuseCase{"followWithUnknownEmitter", [](ParticleZindle& z) { z.setEmitterTarget("nope"); },
                   "emiiter not exist\tnope", "emiiter not exist"},
        MisuseCase{"followANullTarget", [](ParticleZindle& z) { z.setEmitterTarget("e", eng::NodePtr{}); },
                   "taget type must be vantor display object", "taget type must be vantor display object"},
        MisuseCase{"typeWithoutLifeTime", [](ParticleZindle& z) { z.newParticleType("x", {.scaleStart = 2}); },
                   "particle type needs a lifeTime\tx", "particle type needs a lifeTime"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, ParticleErrorIsARuntimeError) {
    // Callers that catch only std::runtime_error still get the engine's misuse errors.
    EXPECT_THROW(engine.detachParticleTypes("nope"), std::runtime_error);
}

// ---- Mended faults ----

TEST_F(ParticleTest, EmitterWithoutALiveGroupEmitsNothingAndSaysSo) {
    // No setParentGroup() follows, so the emitter has nowhere to put its particles.
    auto e = engine.newEmitter({.name = "e", .x = 0, .y = 0, .rotation = 0});
    imageType("t");
    engine.attachParticleType("e", "t", 500, 300, 0);
    engine.startEmitter("e", true);
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(console.count("emitter has no group, nothing emitted\te"), 1u);

    auto gone = display.newGroup();
    e->setParentGroup(gone);
    // The local pointer keeps the group object alive after its removal, so the engine has to
    // notice that the group is gone from the display, not merely that a pointer is empty.
    gone->removeSelf();
    engine.startEmitter("e", true);
    EXPECT_EQ(live(), 0u);
    // The message is written per emission and not per particle, which keeps a large burst from
    // flooding the console.
    EXPECT_EQ(console.count("emitter has no group, nothing emitted\te"), 2u) << "one line per emission";
}

TEST_F(ParticleTest, ParticleWithoutALoadableImageIsSkipped) {
    emitter("e");
    // Two ways to have no image: an empty list of files, and a name that cannot be loaded. Neither
    // throws; the particle is left out of both the engine and the group.
    imageType("none", {.imagePath = FileList{}});
    imageType("missing", {.imagePath = FileList{"no-such-file.png"}});
    engine.attachParticleType("e", "none", 500, 300, 0);
    engine.attachParticleType("e", "missing", 500, 300, 0);
    engine.startEmitter("e", true);
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(group->numChildren(), 0u);
}

TEST_F(ParticleTest, ShapeChannelsAreHandedToTheDisplayAsFractions) {
    emitter("e");
    engine.newParticleType("s", {.velocityStart = 0,
                                 .lifeTime = 1000,
                                 .shape = ParticleShape{.type = ShapeType::circle, .radius = 3},
                                 .colorStart = ColorChannels{255, 0, 51},
                                 .colorChange = ColorChannels{-100, 10, 0}});
    engine.attachParticleType("e", "s", 50, 300, 0);
    frame(20);
    engine.startEmitter("e", true);
    ASSERT_EQ(group->numChildren(), 1u);
    // The type has a shape and no image, so its child is a circle. The reference stays valid
    // because the group keeps the particle's node during the few frames that follow.
    const auto& circle = static_cast<const eng::Circle&>(*group->child(0));
    EXPECT_EQ(circle.radius(), 3);
    EXPECT_DOUBLE_EQ(circle.fill().r, 1);
    // The engine counts channels from 0 to 255 and the display from 0 to 1: 51 / 255 = 0.2.
    EXPECT_DOUBLE_EQ(circle.fill().b, 0.2);
    // colorChange is added once per frame. After three frames red would be 255 - 300 = -45 and is
    // held at 0, green is 30, and blue stays 51.
    for (int i = 0; i < 3; ++i) frame(20);
    EXPECT_EQ(engine.activeParticles()[0].color, (ColorChannels{0, 30, 51})) << "channels held within 0 to 255";
    EXPECT_DOUBLE_EQ(circle.fill().r, 0);
    EXPECT_DOUBLE_EQ(circle.fill().g, 30.0 / 255);
}

}  // namespace
}  // namespace particles::testing
