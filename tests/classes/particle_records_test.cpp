// The records: emitter defaults and emission point, particle type properties laid over the
// defaults, and what destroying a record prints.
#include "classes/particle_fixture.h"

namespace particles::testing {
namespace {

using ParticleRecords = ParticleTest;

TEST_F(ParticleRecords, EmitterMadeFromNameAndPointHasTheDeclaredDefaults) {
    // Calls the engine directly because the fixture's emitter() also sets a parent group, which
    // would break the expired-group check below.
    auto a = engine.newEmitter({.name = "a", .x = 1, .y = 2, .rotation = 0});
    auto b = engine.newEmitter({.name = "b", .x = 1, .y = 2, .rotation = 0});
    EXPECT_TRUE(a->visible);
    EXPECT_FALSE(a->loop);
    EXPECT_FALSE(a->autoDestroy);
    EXPECT_EQ(a->emitterScale, 1);
    EXPECT_FALSE(a->active);
    EXPECT_EQ(a->_activePtCount, 0);
    EXPECT_TRUE(a->group.expired());
    EXPECT_FALSE(a->followObjInfo);
    a->changeEmissionRate("starPt", 40);
    EXPECT_EQ(a->_rateTable.at("starPt"), 40);
    EXPECT_TRUE(b->_rateTable.empty()) << "every emitter has a rate table of its own";
}

// The second argument wins over the name in the props, and the emitter is pooled under it alone:
// looking up the replaced name gives nullptr.
TEST_F(ParticleRecords, NameGivenToNewEmitterReplacesThePropsName) {
    auto e = engine.newEmitter({.name = "props", .x = 0, .y = 0, .rotation = 0}, "given");
    EXPECT_EQ(e->name, "given");
    EXPECT_EQ(engine.getEmitter("given"), e);
    EXPECT_EQ(engine.getEmitter("props"), nullptr);
}

TEST_F(ParticleRecords, DefaultsAreTheDesignedOnes) {
    const ParticleProps& d = defaultParticleProps;
    EXPECT_EQ(d.scaleStart, 1);
    EXPECT_EQ(d.scaleVariation, 0);
    EXPECT_EQ(d.scaleInSpeed, 0);
    EXPECT_EQ(d.scaleOutSpeed, 0);
    EXPECT_EQ(d.scaleMax, 2);
    // Delays are in milliseconds counted from birth: a particle born at t = 20 with this value
    // starts scaling out after t = 50020.
    EXPECT_EQ(d.scaleOutDelay, 50000);
    EXPECT_EQ(d.velocityStart, 10);
    EXPECT_EQ(d.velocityVariation, 0);
    EXPECT_EQ(d.velocityChange, 0);
    EXPECT_EQ(d.directionVariation, 0);
    EXPECT_EQ(d.rotationStart, 0);
    EXPECT_EQ(d.rotationVariation, 0);
    EXPECT_EQ(d.rotationChange, 0);
    EXPECT_EQ(d.alphaStart, 1);
    EXPECT_EQ(d.alphaVariation, 0);
    EXPECT_EQ(d.fadeInSpeed, 0);
    EXPECT_EQ(d.fadeOutSpeed, 0.5);
    EXPECT_EQ(d.fadeOutDelay, 50000);
    EXPECT_FALSE(d.bounceX);
    EXPECT_FALSE(d.bounceY);
    EXPECT_EQ(d.bounciness, 0.5);
    EXPECT_TRUE(d.killOutsideScreen);
    // Lifetime and image path have no default and stay unset until a type supplies them; the
    // fixture's imageType() fills in both when the caller leaves them out.
    EXPECT_FALSE(d.lifeTime);
    EXPECT_FALSE(d.imagePath);
}

// Holds the complete expected record rather than just the changed fields, so a case also fails
// when laying the patch disturbs a property it did not mention.
struct LayingCase {
    const char* name;
    ParticlePropsPatch given;
    ParticleProps expected;  // built from the defaults in the table below
};

// Works on a copy, so the shared defaults stay untouched. The lifetime is set here because each
// case in the table gives 1000; `change` then applies what is particular to the case. Being a
// plain function pointer, it accepts only lambdas without captures.
ParticleProps defaultsWith(void (*change)(ParticleProps&)) {
    ParticleProps p = defaultParticleProps;
    p.lifeTime = 1000;
    change(p);
    return p;
}

class PropsLaidOverDefaults : public ParticleTest, public ::testing::WithParamInterface<LayingCase> {};

TEST_P(PropsLaidOverDefaults, OnlyGivenPropertiesChange) {
    const LayingCase& c = GetParam();
    auto type = engine.newParticleType("t", c.given);
    ASSERT_TRUE(type->prop);
    EXPECT_EQ(*type->prop, c.expected);
    EXPECT_EQ(defaultParticleProps, ParticleProps{}) << "the defaults themselves never change";
}

// The killOutsideScreen case separates "given as false" from "not given": the default is true, so
// a merge that skipped false values would leave it true and fail.
INSTANTIATE_TEST_SUITE_P(
    ParticleRecords, PropsLaidOverDefaults,
    ::testing::Values(
        LayingCase{"lifeTimeOnly", {.lifeTime = 1000}, defaultsWith([](ParticleProps&) {})},
        LayingCase{"negativeFadeOutSpeed", {.fadeOutSpeed = -2, .lifeTime = 1000},
                   defaultsWith([](ParticleProps& p) { p.fadeOutSpeed = -2; })},
        LayingCase{"falseOverridesDefaultTrue", {.killOutsideScreen = false, .lifeTime = 1000},
                   defaultsWith([](ParticleProps& p) { p.killOutsideScreen = false; })},
        LayingCase{"extrasAreCarried",
                   {.lifeTime = 1000, .imagePath = FileList{"a.png"}, .autoOrientation = true},
                   defaultsWith([](ParticleProps& p) {
                       p.imagePath = FileList{"a.png"};
                       p.autoOrientation = true;
                   })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleRecords, EmissionPointFollowsTheTargetWhileItLives) {
    auto e = emitter("e", 7, 8);
    EXPECT_EQ(e->getNewX(), 7);
    EXPECT_EQ(e->getNewY(), 8);
    // With offsets 5 and -5, the target at (100, 200) gives the emission point (105, 195).
    auto target = display.newRect(100, 200, 5, 5);
    engine.setEmitterTarget("e", target, false, 0, 5, -5);
    EXPECT_EQ(e->getNewX(), 105);
    EXPECT_EQ(e->getNewY(), 195);
    // Both steps are needed to end the target's life: one takes it out of the display, the other
    // drops the test's own reference. The follow record itself stays until setEmitterTarget is
    // called without a target.
    target->removeSelf();
    target.reset();
    EXPECT_EQ(e->getNewX(), 7) << "a follow record without a live target uses the emitter's own x";
    EXPECT_EQ(e->getNewY(), 8);
    engine.setEmitterTarget("e");
    EXPECT_FALSE(e->followObjInfo);
}

TEST_F(ParticleRecords, DestroyingRecordsPrintsOneLineEach) {
    // Keeping these pointers lets the test look inside the records after the engine has dropped
    // them: destroying empties the fields explicitly, even while someone still holds the object.
    auto first = emitter("e");
    first->changeEmissionRate("t", 3);
    auto firstType = imageType("starPt");
    console.clear();

    // Reusing a pooled name destroys the record that held it, which is what prints the two lines,
    // in the order of these calls.
    emitter("e");
    imageType("starPt");
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"emitter DEMOLISH", "ParticleType DEMOLISH\tstarPt"}));
    EXPECT_TRUE(first->_rateTable.empty());
    EXPECT_TRUE(first->group.expired());
    EXPECT_FALSE(firstType->name);
    EXPECT_FALSE(firstType->prop);

    console.clear();
    engine.deleteEmitter("e");
    EXPECT_EQ(console.lines(), std::vector<std::string>{"emitter DEMOLISH"});
    EXPECT_EQ(engine.getEmitter("e"), nullptr);
    // The console is not cleared before this second delete, so a count still at 1 shows that it
    // printed nothing.
    engine.deleteEmitter("e");
    EXPECT_EQ(console.lines().size(), 1u) << "an unknown name destroys nothing";
}

TEST_F(ParticleRecords, ReplacedEmitterLeavesOnlyTheNewInactiveOneServedByTheOldLinks) {
    auto old = emitter("e");
    imageType("t");
    engine.attachParticleType("e", "t", 500, 300, 0);
    engine.startEmitter("e");
    ASSERT_TRUE(old->active);

    // A separate group for the replacement makes the child counts show which emitter the particles
    // came from.
    auto other = display.newGroup();
    auto fresh = engine.newEmitter({.name = "e", .x = 0, .y = 0, .rotation = 0});
    fresh->setParentGroup(other);
    EXPECT_EQ(console.count("emitter DEMOLISH"), 1u);
    EXPECT_EQ(engine.emitterPool().size(), 1u);
    EXPECT_FALSE(fresh->active);
    ASSERT_EQ(engine.links().size(), 1u);

    // No frame runs in this test, so the 16 particles come from this one-shot start itself; the
    // earlier plain start put none into the old group.
    engine.startEmitter("e", true);
    EXPECT_EQ(other->numChildren(), 16u) << "the link of the name serves the new emitter";
    EXPECT_EQ(group->numChildren(), 0u);
}

TEST_F(ParticleRecords, EngineListsItsEmitters) {
    emitter("a");
    emitter("b");
    engine.listEmitters();
    // The console is not cleared first, so the exact match also requires that creating the
    // emitters prints nothing.
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"All emitter", " emitter : \ta", " emitter : \tb"}));
}

}  // namespace
}  // namespace particles::testing
