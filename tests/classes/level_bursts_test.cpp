// The level's bursts, made the way the level makes them, on the runtime's clock of 60 frames a
// second (frame i at floor(i * 1000 / 60) ms): how many particles, which image, how long they live.
#include <random>

#include "classes/particle_fixture.h"

namespace particles::testing {
namespace {

// Replays the level's particle bursts on a simulated 60 Hz clock and checks how many particles are
// born, which image they show and when they vanish. The functions at the top return the property
// sets, and LevelBursts supplies the clock and the level's order of calls: emitter, type, link,
// start. The table test follows single bursts from birth to removal. The later tests reuse names
// while older particles or links still exist, because emitters and types are looked up by name.
ParticlePropsPatch monsterBurst() {
    return {.scaleStart = 1, .scaleVariation = 2, .velocityStart = 100, .velocityVariation = 400,
            .directionVariation = 360, .rotationStart = 0, .rotationVariation = 0, .alphaStart = 1,
            .fadeOutSpeed = -2, .fadeOutDelay = 400, .killOutsideScreen = false, .lifeTime = 1000,
            .imagePath = FileList{"image/c2.png"}, .imageWidth = 10, .imageHeight = 10};
}

// The only set here that also fades in: alpha starts at 0.91 and rises by 0.5 a second, so it
// needs 0.09 / 0.5 = 0.18 s to become full, well before the fade-out at 350 ms.
ParticlePropsPatch pieceBurst() {
    return {.scaleStart = 2, .scaleVariation = 2, .velocityStart = 100, .velocityVariation = 400,
            .velocityChange = -0.05, .directionVariation = 360, .rotationStart = 0, .rotationVariation = 460,
            .rotationChange = 30, .alphaStart = 0.91, .fadeInSpeed = 0.5, .fadeOutSpeed = -0.75,
            .fadeOutDelay = 350, .killOutsideScreen = false, .lifeTime = 1000,
            .imagePath = FileList{"image/p2.png"}, .imageWidth = 9, .imageHeight = 6, .autoOrientation = true};
}

// Fading by 2 a second from 150 ms empties the alpha at about 650 ms, so these particles go well
// before their lifeTime of 1000 ms.
ParticlePropsPatch vanishingBurst() {
    return {.scaleStart = 1, .scaleVariation = 1, .velocityStart = 100, .velocityVariation = 60,
            .directionVariation = 360, .rotationStart = 0, .rotationVariation = 0, .alphaStart = 1,
            .fadeOutSpeed = -2, .fadeOutDelay = 150, .killOutsideScreen = false, .lifeTime = 1000,
            .imagePath = FileList{"image/c2.png"}, .imageWidth = 10, .imageHeight = 10};
}

// The fade takes 1 a second from the given delay. A delay beyond the lifeTime of 1000 ms means
// that no fade is ever seen.
ParticlePropsPatch starBurst(const char* image, double starFadeOutDelay) {
    return {.scaleStart = 1, .scaleVariation = 1, .velocityStart = 100, .velocityVariation = 600,
            .directionVariation = 360, .rotationStart = 240, .rotationVariation = 200, .alphaStart = 1,
            .fadeOutSpeed = -1, .fadeOutDelay = starFadeOutDelay, .killOutsideScreen = false, .lifeTime = 1000,
            .imagePath = FileList{image}, .imageWidth = 14, .imageHeight = 14};
}

class LevelBursts : public ParticleTest {
protected:
    // A fixed seed makes each run use the same numbers. Shifting right by 11 keeps 53 bits, the
    // precision of a double, and multiplying by 2^-53 puts the result in the range from 0 up to
    // but not including 1.
    LevelBursts() {
        std::mt19937_64 generator(7);
        for (int i = 0; i < 20000; ++i) fractions.push_back(static_cast<double>(generator() >> 11) * 0x1.0p-53);
    }

    // Runs every frame of the runtime's clock up to and including `ms`.
    void runUntil(std::int64_t ms) {
        // frameIndex stays on the first frame that has not run, so the next call continues there
        // without repeating or skipping one.
        for (;; ++frameIndex) {
            // Multiplying before dividing gives 0, 16, 33, 50 ms, so steps of 16 and 17 ms mix
            // without drifting from 60 frames a second.
            std::int64_t t = static_cast<std::int64_t>(frameIndex) * 1000 / 60;
            if (t > ms) return;
            // The clock must move before enterFrame(), which measures the frame's length from it.
            now = t;
            engine.enterFrame();
        }
    }

    // The level's emitter set-up: made at (0, 0), given its group, then moved to the point.
    void setUpEmitter(const std::string& name, const eng::GroupPtr& parent, double x, double y) {
        auto e = engine.newEmitter({.name = name, .x = 0, .y = 0, .rotation = 0, .visible = true, .loop = false,
                                    .autoDestroy = false});
        // Without a group an emitter emits nothing, so this has to come before the start.
        e->setParentGroup(parent);
        e->x = x;
        e->y = y;
    }
    // One burst in the level's order of calls.
    void burst(const std::string& emitterName, const std::string& typeName, const ParticlePropsPatch& prop,
               double rate, double x = 400, double y = 300) {
        setUpEmitter(emitterName, worldGroup, x, y);
        engine.newParticleType(typeName, prop);
        // Attaching throws unless both names exist, hence its place after the emitter and the
        // type.
        engine.attachParticleType(emitterName, typeName, rate, 300, 0);
        // The true asks for a one-shot burst: the share of the last frame is born inside this
        // call.
        engine.startEmitter(emitterName, true);
    }

    int frameIndex = 0;
    eng::GroupPtr worldGroup = display.newGroup();
};

struct LevelBurstCase {
    const char* name;
    const char* emitterName;
    const char* typeName;
    ParticlePropsPatch prop;
    double rate;
    int lastFrameBefore;  // index of the frame just before the burst: 1 ends a 16 ms frame, 2 a 17 ms one
    // The floor of rate x last frame's ms x 0.001. Rate 500 gives 8 after 16 ms and also after 17
    // (8.5); rate 300 gives 4 (4.8) and 5 (5.1).
    std::size_t born;
    const char* file;
    double width, height;
    int checkAt;  // ms after the burst at which every particle is still alive ...
    double alphaLow, alphaHigh;  // ... with its alpha in this range
    int goneBy;  // ms after the burst by which every particle is gone
};

class LevelBurstLives : public LevelBursts, public ::testing::WithParamInterface<LevelBurstCase> {};

TEST_P(LevelBurstLives, CountImageAndLifetime) {
    const LevelBurstCase& c = GetParam();
    // Index 1 gives 16 ms and index 2 gives 33 ms, the start times of those frames.
    const std::int64_t at = static_cast<std::int64_t>(c.lastFrameBefore) * 1000 / 60;
    runUntil(at);
    burst(c.emitterName, c.typeName, c.prop, c.rate);
    ASSERT_EQ(live(), c.born);
    ASSERT_EQ(worldGroup->numChildren(), c.born);
    for (const auto& node : worldGroup->children()) {
        // The cast holds because these property sets all use an image and none a shape.
        const auto& image = static_cast<const eng::Image&>(*node);
        EXPECT_EQ(image.file(), c.file);
        EXPECT_EQ(image.imageWidth(), c.width);
        EXPECT_EQ(image.imageHeight(), c.height);
        // No frame has run since the birth, so the particles still sit on the emitter's point.
        EXPECT_EQ(image.x(), 400);
        EXPECT_EQ(image.y(), 300);
    }
    EXPECT_FALSE(engine.emitterIsActive(c.emitterName));

    // Stops at the last frame not after this time. With a burst at 16 ms and checkAt 983 the limit
    // is 999, so the frame at 983 ms is the last one and the particles are 967 ms old.
    runUntil(at + c.checkAt);
    ASSERT_EQ(live(), c.born);
    for (const Particle& p : engine.activeParticles()) {
        EXPECT_GE(p.alpha, c.alphaLow);
        EXPECT_LE(p.alpha, c.alphaHigh);
        EXPECT_EQ(p.killTime, at + 1000);
    }
    // The 1017 in the table is the lifeTime of 1000 ms plus one frame of at most 17 ms, since
    // particles are removed only when a frame runs.
    runUntil(at + c.goneBy);
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(worldGroup->numChildren(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ParticleLevel, LevelBurstLives,
    ::testing::Values(
        LevelBurstCase{"monsterAfter16", "pointLoopEm", "starPt", monsterBurst(), 500, 1, 8, "image/c2.png", 10, 10,
                       400, 1, 1, 1017},
        LevelBurstCase{"monsterAfter17", "pointLoopEm", "starPt", monsterBurst(), 500, 2, 8, "image/c2.png", 10, 10,
                       400, 1, 1, 1017},
        // Fade-in reaches 1 by 180 ms; the fade from 350 ms leaves about 0.5 when the kill time comes.
        LevelBurstCase{"pieceAfter16", "LoopEm", "leafPt", pieceBurst(), 300, 1, 4, "image/p2.png", 9, 6, 983, 0.45,
                       0.55, 1017},
        LevelBurstCase{"pieceAfter17", "LoopEm", "leafPt", pieceBurst(), 300, 2, 5, "image/p2.png", 9, 6, 300, 1, 1,
                       1017},
        LevelBurstCase{"projectileVanishing", "pointLoopEm", "starPt", vanishingBurst(), 500, 1, 8, "image/c2.png", 10,
                       10, 150, 1, 1, 700},
        // A star fade at 6500 ms never comes: the particles vanish at full opacity.
        LevelBurstCase{"starFadingLate", "pointLoopEm", "starPt", starBurst("image/s1.png", 6500), 500, 1, 8,
                       "image/s1.png", 14, 14, 983, 1, 1, 1017},
        LevelBurstCase{"starFadingAt350", "pointLoopEm", "starPt", starBurst("image/s1.png", 350), 500, 1, 8,
                       "image/s1.png", 14, 14, 983, 0.3, 0.4, 1017}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelBursts, EachBurstReplacesTheLastEmitterAndTypeWhileEarlierParticlesLiveOn) {
    runUntil(100);
    burst("pointLoopEm", "starPt", monsterBurst(), 500);
    // Drops earlier output, so the comparison sees only the lines of the second burst.
    console.clear();
    runUntil(200);
    burst("pointLoopEm", "starPt", vanishingBurst(), 500);
    // The emitter line comes first because setUpEmitter() runs before the type is defined.
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"emitter DEMOLISH", "ParticleType DEMOLISH\tstarPt"}));
    EXPECT_EQ(engine.emitterPool().size(), 1u);
    EXPECT_EQ(engine.particleTypePool().size(), 1u);
    EXPECT_EQ(engine.links().size(), 1u);
    // Eight from each burst: the first ones are only 100 ms old, and replacing their emitter and
    // type does not remove them.
    EXPECT_EQ(live(), 16u);
}

struct StarsCase {
    int stars;
    const char* image;  // of every star particle: the last "starPt" defined
};

class ResultStars : public LevelBursts, public ::testing::WithParamInterface<StarsCase> {};

// All stars are set up first and started later. Each set-up redefines "starPt", and links refer to
// the type by name, so with three stars even the first burst shows s3.png.
TEST_P(ResultStars, EveryBurstShowsTheLastTypeDefined) {
    const StarsCase& c = GetParam();
    struct Star {
        const char* emitter;
        double x;
        const char* image;
        int burstAt;
    };
    const Star stars[] = {{"pointLoopEm", 512 + 60, "image/s1.png", 1000},
                          {"pointNoopEm", 512 + 190, "image/s2.png", 1700},
                          {"pointSoopEm", 512 + 320, "image/s3.png", 2500}};
    auto hudGroup = display.newGroup();
    runUntil(5000);
    const std::int64_t opening = now;
    for (int i = 0; i < c.stars; ++i) {
        setUpEmitter(stars[i].emitter, hudGroup, stars[i].x, 384 - 105);
        engine.newParticleType("starPt", starBurst(stars[i].image, 350));
        engine.attachParticleType(stars[i].emitter, "starPt", 500, 300, 0);
    }
    std::size_t born = 0;
    for (int i = 0; i < c.stars; ++i) {
        runUntil(opening + stars[i].burstAt);
        // Stars from the burst before may still be alive, 700 ms later with a lifeTime of 1000, so
        // only the difference counts as newly born.
        const std::size_t before = hudGroup->numChildren();
        engine.startEmitter(stars[i].emitter, true);
        born += hudGroup->numChildren() - before;
        for (const auto& node : hudGroup->children())
            EXPECT_EQ(static_cast<const eng::Image&>(*node).file(), c.image);
    }
    // Eight for each star also shows that the earlier links survived the redefinitions of their
    // type, and that waiting for the start used up none of their 300 ms.
    EXPECT_EQ(born, 8u * static_cast<std::size_t>(c.stars));
}

INSTANTIATE_TEST_SUITE_P(ParticleLevel, ResultStars,
                         ::testing::Values(StarsCase{1, "image/s1.png"}, StarsCase{2, "image/s2.png"},
                                           StarsCase{3, "image/s3.png"}));

}  // namespace
}  // namespace particles::testing
