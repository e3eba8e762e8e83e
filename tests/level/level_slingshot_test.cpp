// Rounds, the drag between the bands, the launch force and the trail, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "level_fixture.h"

namespace leveltest {
namespace {

using eng::TouchPhase;

// The projectile's resting place in world coordinates. Right after entering a level the tests pass
// these numbers to touch as they stand; once the world may have panned or scaled, they go through
// worldToContent first, because touches are given in content coordinates.
constexpr double restX = 210, restY = 518;

std::size_t fingersIn(const eng::GroupPtr& group) { return LevelHarness::findImages(group, "finger.png").size(); }

class SlingshotTest : public LevelTest {
protected:
    // Velocity (content units per second) that one 1/60 s step gives a body of `mass` kg at rest
    // under force (fx, fy) N, gravity (0, 11) and linear damping `damping`.
    static eng::Vec2 velocityAfterOneStep(double fx, double fy, double mass, double damping) {
        // Force over mass plus gravity is an acceleration in metres; one step turns it into speed,
        // damping divides that by 1 + h * damping, and the factor 30 turns metres into content
        // units. For level 1's projectile (7.269 kg, damping 0.3) released at rest, the force
        // (12000, -4000) gives about (821, -268) units per second.
        const double h = 1.0 / 60;
        const double keep = 1 / (1 + h * damping);
        return {fx / mass * h * keep * 30, (fy / mass + 11) * h * keep * 30};
    }
};

// ---- the bands ----

struct BandCase {
    const char* name;
    eng::Vec2 from;   // where the projectile stands before the move that draws the bands
    eng::Vec2 start;  // the common start point of both bands
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name, so it
// has to stay in the namespace of BandCase.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BandStart : public SlingshotTest, public testing::WithParamInterface<BandCase> {};

// Two moves are needed: the first puts the projectile at c.from, the second draws the bands that
// are checked. The start is taken from where the projectile stands when the second move arrives.
// Measured from (200, 500) instead, it would be (185, 510), which no case expects.
TEST_P(BandStart, FollowsTheProjectilesPlaceBeforeTheMove) {
    const BandCase& c = GetParam();
    enterLevelArmed(1);
    touch(TouchPhase::began, restX, restY);
    touch(TouchPhase::moved, c.from.x, c.from.y);
    ASSERT_DOUBLE_EQ(lvl().projectile->x(), c.from.x);
    ASSERT_DOUBLE_EQ(lvl().projectile->y(), c.from.y);
    touch(TouchPhase::moved, 200, 500);

    level::Level1& l = lvl();
    ASSERT_TRUE(l.myLine && l.myLineBack);
    EXPECT_DOUBLE_EQ(l.myLine->x(), c.start.x);
    EXPECT_DOUBLE_EQ(l.myLine->y(), c.start.y);
    EXPECT_DOUBLE_EQ(l.myLineBack->x(), c.start.x);
    EXPECT_DOUBLE_EQ(l.myLineBack->y(), c.start.y);
    // Fixed far ends: the back band to (229, H - 260), the front band to (180, H - 255).
    EXPECT_DOUBLE_EQ(l.myLineBack->x() + l.myLineBack->end().x, 229);
    // A line's end() is relative to its own position, so the two are added to get the far end in
    // world coordinates. H is 768 here: 768 - 260 = 508 and, for the front band, 768 - 255 = 513.
    EXPECT_DOUBLE_EQ(l.myLineBack->y() + l.myLineBack->end().y, 508);
    EXPECT_DOUBLE_EQ(l.myLine->x() + l.myLine->end().x, 180);
    EXPECT_DOUBLE_EQ(l.myLine->y() + l.myLine->end().y, 513);
}

// The start is an offset from the projectile, chosen by its side of the point (105, 463). Left and
// above gives (-15, -10), right and above (+25, -10), below on either side (-15, +10). Sharing
// either coordinate with that point gives (-25, -4), so (150, 463) leads to (125, 459). The
// resting place lies right and below, hence (210 - 15, 518 + 10) = (195, 528).
INSTANTIATE_TEST_SUITE_P(Edges, BandStart,
                         testing::Values(BandCase{"AtRest", {210, 518}, {195, 528}},
                                         BandCase{"OnThePivotX", {105, 500}, {80, 496}},
                                         BandCase{"OnThePivotY", {150, 463}, {125, 459}},
                                         BandCase{"OnThePivot", {105, 463}, {80, 459}},
                                         BandCase{"LeftAndAbove", {100, 400}, {85, 390}},
                                         BandCase{"RightAndAbove", {150, 400}, {175, 390}},
                                         BandCase{"LeftAndBelow", {100, 500}, {85, 510}},
                                         BandCase{"RightAndBelow", {150, 500}, {135, 510}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlingshotTest, BandsAreRebuiltOnEveryMoveAndStackedAroundTheProjectile) {
    enterLevelArmed(1);
    touch(TouchPhase::began, restX, restY);
    EXPECT_FALSE(lvl().myLine) << "no bands before the first move";
    touch(TouchPhase::moved, 150, 500);
    auto firstFront = lvl().myLine;
    touch(TouchPhase::moved, 140, 510);
    // A move has to take the old bands out of the world, not just repoint myLine. firstFront still
    // refers to the old front band, and the count of two line nodes shows that the old back band
    // went too.
    EXPECT_TRUE(firstFront->removed());
    EXPECT_EQ(findNodes(lvl().worldGroup, [](const eng::DisplayObject& d) { return d.kind() == eng::NodeKind::line; })
                  .size(),
              2u);

    level::Level1& l = lvl();
    EXPECT_EQ(l.myLineBack->stroke().r, 0.3);
    EXPECT_EQ(l.myLineBack->stroke().g, 0.1);
    EXPECT_EQ(l.myLineBack->stroke().b, 0);
    EXPECT_EQ(l.myLineBack->strokeWidth(), 10);
    EXPECT_EQ(l.myLine->stroke().r, 0.2);
    EXPECT_EQ(l.myLine->stroke().g, 0.1);
    EXPECT_EQ(l.myLine->stroke().b, 0.1);
    EXPECT_EQ(l.myLine->strokeWidth(), 12);
    // Back to front at the top of the world: back strut, back band, projectile, front strut, front band.
    const auto& kids = l.worldGroup->children();
    // Must stop the test on failure: the indices below count back from the end, and n - 5 on an
    // unsigned size would wrap round to a huge index.
    ASSERT_GE(kids.size(), 5u);
    const std::size_t n = kids.size();
    EXPECT_EQ(kids[n - 5], l.strutBack);
    EXPECT_EQ(kids[n - 4], l.myLineBack);
    EXPECT_EQ(kids[n - 3], l.projectile);
    EXPECT_EQ(kids[n - 2], l.strutFront);
    EXPECT_EQ(kids[n - 1], l.myLine);
}

// ---- the follow box ----

TEST_F(SlingshotTest, TheProjectileFollowsTheTouchOnlyStrictlyInsideTheBox) {
    // The axes are judged one by one: x follows strictly between 40 and 280, y strictly between
    // 318 and 618. Touch (100, 318) therefore moves x to 100 and leaves y at 500, (100, 319) moves
    // both, and (20, 700) moves neither.
    struct Step {
        double x, y;                // the touch
        double expectX, expectY;    // the projectile afterwards
    };
    // Each step starts from (200, 500); a coordinate outside its range stays at 200 or 500.
    const Step steps[] = {
        {100, 318, 100, 500}, {100, 319, 100, 319}, {100, 618, 100, 500}, {100, 617, 100, 617},
        {40, 400, 200, 400},  {41, 400, 41, 400},   {280, 400, 200, 400}, {279, 400, 279, 400},
        {20, 700, 200, 500},
    };
    enterLevelArmed(1);
    touch(TouchPhase::began, restX, restY);
    for (const Step& s : steps) {
        // Brings the projectile back to a known point before each step; otherwise a refused
        // coordinate would keep the value from the step before and the expected 200 or 500 would
        // not hold.
        touch(TouchPhase::moved, 200, 500);
        ASSERT_DOUBLE_EQ(lvl().projectile->x(), 200);
        touch(TouchPhase::moved, s.x, s.y);
        EXPECT_DOUBLE_EQ(lvl().projectile->x(), s.expectX) << "touch " << s.x << "," << s.y;
        EXPECT_DOUBLE_EQ(lvl().projectile->y(), s.expectY) << "touch " << s.x << "," << s.y;
    }
    // Held: kinematic, still, with the touch focus.
    EXPECT_EQ(projectileBody()->type(), eng::BodyType::kinematicBody);
    EXPECT_TRUE(lvl().isFocus);
    EXPECT_TRUE(rt.hasFocus(1));
}

// ---- the launch ----

struct LaunchCase {
    const char* name;
    std::vector<eng::Vec2> moves;
    // Where the touch ends. The force is worked out from this point even if the projectile could
    // not follow the touch there, so it can differ from heldAt.
    eng::Vec2 release;
    bool cancel;
    eng::Vec2 heldAt;  // where the projectile stands when let go
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class Launch : public SlingshotTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(Launch, PushesWithTwoHundredTimesTheReleasePointsOffsetFromTheLaunchPoint) {
    const LaunchCase& c = GetParam();
    enterLevelArmed(1);
    touch(TouchPhase::began, restX, restY);
    for (const eng::Vec2& m : c.moves) touch(TouchPhase::moved, m.x, m.y);
    ASSERT_DOUBLE_EQ(lvl().projectile->x(), c.heldAt.x);
    ASSERT_DOUBLE_EQ(lvl().projectile->y(), c.heldAt.y);
    // Forgets the sounds played up to here, so that the two plays counted below belong to the
    // launch.
    rt.audio().clearRecord();
    // Cancelling is expected to launch just as ending does. The velocity read afterwards is
    // compared with that of a single step from rest, so exactly one physics step must have run
    // when touch returns.
    touch(c.cancel ? TouchPhase::cancelled : TouchPhase::ended, c.release.x, c.release.y);

    eng::Body* body = projectileBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->type(), eng::BodyType::dynamicBody);
    // Pulled back to (120, 560), the force is (150 * 200, -62 * 200) = (30000, -12400): to the
    // right and upwards, since y grows downwards. Released at (300, 518), right of the launch
    // point, fx is -6000 and the shot goes left.
    const double fx = (270 - c.release.x) * 200, fy = (498 - c.release.y) * 200;
    const eng::Vec2 want = velocityAfterOneStep(fx, fy, body->mass(), 0.3);
    const eng::Vec2 got = body->linearVelocity();
    EXPECT_NEAR(got.x, want.x, std::abs(want.x) * 0.01 + 0.5);
    EXPECT_NEAR(got.y, want.y, std::abs(want.y) * 0.01 + 0.5);
    // It leaves from where it was held.
    EXPECT_NEAR(lvl().projectile->x(), c.heldAt.x + got.x / 60, 1);

    level::Level1& l = lvl();
    EXPECT_EQ(l.projectile->frame(), 2);
    EXPECT_FALSE(l.isFocus);
    EXPECT_FALSE(rt.hasFocus(1));
    EXPECT_FALSE(l.myLine);
    EXPECT_FALSE(l.myLineBack);
    EXPECT_FALSE(l.canSwipe);
    EXPECT_FALSE(l.shotArmed);
    EXPECT_FALSE(l.pauseButton->isVisible());
    EXPECT_FALSE(l.pauseButton->isActive);
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[0].file, "wee.ogg");
    EXPECT_EQ(plays()[1].file, "blastoff.wav");
    EXPECT_FALSE(plays()[0].channel.has_value()) << "story1 launches on any free channel";
    // Fixed rotation: through its first contacts it does not turn.
    runMs(1000);
    EXPECT_DOUBLE_EQ(lvl().projectile->rotation(), 0);
}

// The last three cases end outside the follow box. For (150, 650) the projectile stays at y 560,
// yet fy is (498 - 650) * 200 = -30400 rather than the -12400 that 560 would give. In the last
// case x 300 is refused and y 518 equals the resting y, so the projectile has not moved at all.
INSTANTIATE_TEST_SUITE_P(
    Releases, Launch,
    testing::Values(LaunchCase{"EndedAtRest", {}, {210, 518}, false, {210, 518}},
                    LaunchCase{"CancelledAtRest", {}, {210, 518}, true, {210, 518}},
                    LaunchCase{"PulledBack", {{120, 560}}, {120, 560}, false, {120, 560}},
                    LaunchCase{"CancelledPulledBack", {{120, 560}}, {120, 560}, true, {120, 560}},
                    LaunchCase{"ReleasedBelowTheBox", {{150, 560}, {150, 650}}, {150, 650}, false, {150, 560}},
                    LaunchCase{"ReleasedLeftOfTheBox", {{150, 560}, {30, 560}}, {30, 560}, false, {150, 560}},
                    LaunchCase{"ReleasedRightOfTheLaunchPoint", {{300, 518}}, {300, 518}, false, {210, 518}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProjectileCase {
    int level;
    double radius, damping;
};

class ProjectileBody : public SlingshotTest, public testing::WithParamInterface<ProjectileCase> {};

TEST_P(ProjectileBody, IsTheStylesBulletCircle) {
    const ProjectileCase& c = GetParam();
    enterLevelArmed(c.level);
    eng::Body* body = projectileBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->type(), eng::BodyType::staticBody);
    EXPECT_NEAR(body->density(), 1.7, 1e-6);
    EXPECT_NEAR(body->bounce(), 0, 1e-6);
    EXPECT_NEAR(body->friction(), 0.15, 1e-6);
    EXPECT_NEAR(body->linearDamping(), c.damping, 1e-6);
    EXPECT_NEAR(body->angularDamping(), 0.8, 1e-6);
    EXPECT_TRUE(body->isBullet());
    EXPECT_FALSE(body->isFixedRotation());
    EXPECT_TRUE(body->hasCollisionListener());
    touch(TouchPhase::began, restX, restY);
    touch(TouchPhase::ended, restX, restY);
    // Read again so that the checks look at the body the projectile has after the launch. With 30
    // units to the metre, level 1's radius 35 gives 1.7 * pi * (35 / 30)^2 = 7.27 kg, and level
    // 6's radius 25 gives 3.71 kg.
    body = projectileBody();
    EXPECT_TRUE(body->isFixedRotation());
    // density 1.7 on a circle of the style's radius (units of 1/30 m)
    EXPECT_NEAR(body->mass(), 1.7 * std::numbers::pi * (c.radius / 30) * (c.radius / 30), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Styles, ProjectileBody,
                         testing::Values(ProjectileCase{1, 35, 0.3}, ProjectileCase{6, 25, 0.8}));

TEST_F(SlingshotTest, AReleasePointThatIsNoUsableNumberPushesNothingAndTheShotStillEnds) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // 1e37 is a finite double, but times 200 it is 2e39, beyond the largest float of about 3.4e38;
    // the other two points have a coordinate that is not finite to begin with. In each case the
    // projectile has to drop and touch the ground within three seconds, with its own coordinates
    // still finite.
    for (eng::Vec2 release : {eng::Vec2{1e37, -1e37}, eng::Vec2{nan, 500}, eng::Vec2{-inf, 500}}) {
        SCOPED_TRACE(std::to_string(release.x) + ", " + std::to_string(release.y));
        enterLevelArmed(2);
        touch(TouchPhase::began, restX, restY);
        rt.audio().clearRecord();
        touch(TouchPhase::ended, release.x, release.y);
        runMs(3000);
        EXPECT_TRUE(std::isfinite(lvl().projectile->x()) && std::isfinite(lvl().projectile->y()));
        EXPECT_GE(playsOf("impact.ogg"), 1u) << "it dropped onto the ground";
        EXPECT_FALSE(lvl().shotArmed);
        leaveScene();
    }
}

TEST_F(SlingshotTest, LaunchSoundsUseTheStylesChannel) {
    enterLevelArmed(10);
    touch(TouchPhase::began, restX, restY);
    rt.audio().clearRecord();
    touch(TouchPhase::ended, restX, restY);
    ASSERT_EQ(plays().size(), 2u);
    // The channel is an optional, and an empty one does not equal 1, so this also fails if the
    // launch asked for no particular channel.
    EXPECT_EQ(plays()[0].channel, 1);
    EXPECT_EQ(plays()[1].channel, 1);
}

// ---- which touches are taken ----

TEST_F(SlingshotTest, OnlyAnArmedShotTakesATouch) {
    enterLevel(2);
    // Before the first enableShot nothing is taken.
    ASSERT_TRUE(runUntilTrue([this] { return lvl().projectile->isVisible(); }));
    touch(TouchPhase::began, restX, restY);
    EXPECT_FALSE(lvl().isFocus);
    touch(TouchPhase::ended, restX, restY);
    ASSERT_TRUE(runUntilTrue([this] { return lvl().shotArmed; }));

    // Launch, then touch the projectile in flight: not taken.
    touch(TouchPhase::began, restX, restY);
    touch(TouchPhase::ended, restX, restY);
    frames(6);
    // The flying projectile's place is turned into content coordinates because the world may have
    // moved meanwhile. A touch at the raw world position could miss it, and the test would then
    // pass for the wrong reason.
    const eng::Vec2 at = worldToContent(lvl().projectile->x(), lvl().projectile->y());
    rt.audio().clearRecord();
    touch(TouchPhase::began, at.x, at.y, 2);
    EXPECT_FALSE(lvl().isFocus);
    EXPECT_EQ(projectileBody()->type(), eng::BodyType::dynamicBody);
    EXPECT_EQ(playsOf("stretch.ogg"), 0u);
    touch(TouchPhase::ended, at.x, at.y, 2);

    // A new round while it flies: the reset stops it, and until enableShot (isPlaying is still
    // true from the last round) a touch on it is not taken.
    lvl().startRound();
    ASSERT_TRUE(runUntilTrue([this] { return lvl().projectile->x() == restX && lvl().projectile->y() == restY; }, 200));
    EXPECT_EQ(projectileBody()->type(), eng::BodyType::staticBody);
    EXPECT_DOUBLE_EQ(projectileBody()->linearVelocity().x, 0);
    EXPECT_DOUBLE_EQ(projectileBody()->linearVelocity().y, 0);
    EXPECT_DOUBLE_EQ(projectileBody()->angularVelocity(), 0);
    EXPECT_TRUE(lvl().isPlaying);
    EXPECT_FALSE(lvl().shotArmed);
    frames(2);
    const eng::Vec2 rest = worldToContent(restX, restY);
    touch(TouchPhase::began, rest.x, rest.y, 3);
    EXPECT_FALSE(lvl().isFocus);
    touch(TouchPhase::ended, rest.x, rest.y, 3);
    // Had the refused touch been taken, its end would have launched the projectile and made the
    // body dynamic.
    EXPECT_EQ(projectileBody()->type(), eng::BodyType::staticBody);

    ASSERT_TRUE(runUntilTrue([this] { return lvl().shotArmed; }));
    const eng::Vec2 armed = worldToContent(restX, restY);
    touch(TouchPhase::began, armed.x, armed.y, 4);
    EXPECT_TRUE(lvl().isFocus);
}

TEST_F(SlingshotTest, AbandoningADragPutsTheProjectileBackAtRest) {
    enterLevelArmed(1);
    touch(TouchPhase::began, restX, restY);
    touch(TouchPhase::moved, 120, 560);
    ASSERT_TRUE(lvl().myLine);
    lvl().abandonDrag();
    level::Level1& l = lvl();
    EXPECT_FALSE(l.isFocus);
    EXPECT_FALSE(rt.hasFocus(1));
    EXPECT_FALSE(l.myLine);
    EXPECT_FALSE(l.myLineBack);
    EXPECT_DOUBLE_EQ(l.projectile->x(), restX);
    EXPECT_DOUBLE_EQ(l.projectile->y(), restY);
    EXPECT_EQ(projectileBody()->type(), eng::BodyType::staticBody);
    // The rest of that touch does nothing; the shot is still armed for a new drag.
    touch(TouchPhase::moved, 100, 560);
    touch(TouchPhase::ended, 100, 560);
    EXPECT_DOUBLE_EQ(l.projectile->x(), restX);
    EXPECT_EQ(projectileBody()->type(), eng::BodyType::staticBody);
    EXPECT_TRUE(l.shotArmed);
    touch(TouchPhase::began, restX, restY, 2);
    EXPECT_TRUE(l.isFocus);
}

// ---- round timings ----

TEST_F(SlingshotTest, StartRoundAtWorldXZeroResetsAtOnceAndArms600msLater) {
    enterLevelArmed(1);
    ASSERT_DOUBLE_EQ(lvl().worldGroup->x(), 0);
    // A scale other than 1 makes a zoom visible: at world x 0 it has to remain 1.1, while the next
    // test starts from x -500 and sees it return to 1.
    lvl().worldGroup->setScale(1.1);
    const int64_t t = rt.now();
    rt.audio().clearRecord();
    lvl().startRound();
    ASSERT_EQ(playsOf("newround.ogg"), 1u);
    EXPECT_EQ(plays()[0].atMs, t);
    EXPECT_EQ(plays()[0].channel, 1);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->xScale(), 1.1) << "no scale tween at x 0";
    EXPECT_FALSE(lvl().shotArmed);
    runUntilTrue([this] { return lvl().shotArmed; });
    // Timers fire on frames of the virtual clock, so the expected moment is the frame that belongs
    // to t + 600, not t + 600 itself.
    EXPECT_EQ(rt.now(), frameAt(t + 600));
    EXPECT_DOUBLE_EQ(lvl().worldGroup->xScale(), 1.1);
}

TEST_F(SlingshotTest, StartRoundBelowWorldXZeroPansAndResets50msLater) {
    enterLevelArmed(1);
    lvl().worldGroup->setX(-500);
    lvl().worldGroup->setScale(1.1);
    const int64_t t = rt.now();
    rt.audio().clearRecord();
    lvl().startRound();
    EXPECT_EQ(playsOf("newround.ogg"), 0u);
    runUntilTrue([this] { return playsOf("newround.ogg") == 1; });
    const int64_t reset = rt.now();
    // The arming counts from this reset, not from startRound: 50 + 600 ms puts it at about 650 ms,
    // before the pan ends at 1000 ms. A shot can therefore be armed while the world is still
    // moving.
    EXPECT_EQ(reset, frameAt(t + 50));
    runUntilTrue([this] { return lvl().shotArmed; });
    EXPECT_EQ(rt.now(), frameAt(reset + 600));
    EXPECT_LT(lvl().worldGroup->x(), 0) << "the 1000 ms pan is still running";
    runUntil(t + 500);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->xScale(), 1);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->yScale(), 1);
    runUntil(t + 1000);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), 0);
}

// ---- the trail ----

TEST_F(SlingshotTest, TheTrailDropsItsFirstDotAt100msAndAtMost50) {
    enterLevelArmed(1);
    touch(TouchPhase::began, restX, restY);
    touch(TouchPhase::ended, restX, restY);
    const int64_t release = rt.now();
    // Hold the projectile in the air, so no contact stops the trail.
    rt.physics().pause();
    // Two 50 ms waits in a row. The second starts on the frame where the first one fires, so each
    // is rounded to a frame separately and the sum can come out later than release + 100.
    const int64_t firstDot = frameAt(frameAt(release + 50) + 50);
    ASSERT_GE(firstDot, release + 100);
    while (rt.now() < firstDot) {
        EXPECT_EQ(lvl().trailGroup->numChildren(), 0u) << "at " << rt.now() - release << " ms";
        rt.runFrame();
    }
    ASSERT_EQ(lvl().trailGroup->numChildren(), 1u);
    runMs(4000);
    const auto& dots = lvl().trailGroup->children();
    ASSERT_EQ(dots.size(), 50u);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // Has to stop on a mismatch, because the static_cast below is valid only for a circle. The
        // radii alternate from the first dot on: index 0 has 4.5, index 1 has 3.5.
        ASSERT_EQ(dots[i]->kind(), eng::NodeKind::circle);
        EXPECT_DOUBLE_EQ(static_cast<eng::Circle&>(*dots[i]).radius(), i % 2 == 0 ? 4.5 : 3.5);
    }
    // The next launch clears them.
    rt.physics().resume();
    lvl().startRound();
    ASSERT_TRUE(runUntilTrue([this] { return lvl().shotArmed; }));
    const eng::Vec2 rest = worldToContent(restX, restY);
    touch(TouchPhase::began, rest.x, rest.y, 2);
    touch(TouchPhase::ended, rest.x, rest.y, 2);
    EXPECT_EQ(lvl().trailGroup->numChildren(), 0u);
}

struct QuickEndCase {
    const char* name;
    eng::Vec2 pull;     // where the drag holds the projectile
    eng::Vec2 release;  // where the touch ends
};

void PrintTo(const QuickEndCase& c, std::ostream* os) { *os << c.name; }

class ShotEndingAtOnce : public SlingshotTest, public testing::WithParamInterface<QuickEndCase> {};

TEST_P(ShotEndingAtOnce, DropsNoTrailDot) {
    const QuickEndCase& c = GetParam();
    enterLevelArmed(1);
    touch(TouchPhase::began, restX, restY);
    touch(TouchPhase::moved, c.pull.x, c.pull.y);
    touch(TouchPhase::ended, c.release.x, c.release.y);
    const int64_t release = rt.now();
    ASSERT_TRUE(runUntilTrue([this] { return lvl().projectileIsHit; }, 50));
    ASSERT_LT(rt.now(), release + 50) << "the shot ends before the trail's first timer";
    // Past the 50 dots a trail would take, and into the next round.
    runMs(3000);
    // A timer left over from the ended shot could still add a dot later, so the group is checked
    // after three seconds and not just at the hit.
    EXPECT_EQ(lvl().trailGroup->numChildren(), 0u);
}

// Both releases give a very strong push. For the ground, fx is 0 and fy is (498 - 100) * 200 =
// 79600, about 5450 units per second or 91 a step, starting from y 610. For the edge, fx is (270 -
// 1000) * 200 = -146000, about 10000 units per second or 167 a step to the left, which carries the
// projectile from x 45 past 0 in one step.
INSTANTIATE_TEST_SUITE_P(Ends, ShotEndingAtOnce,
                         testing::Values(
                             // Held just above the ground and pushed down onto it.
                             QuickEndCase{"HitsTheGround", {200, 610}, {270, 100}},
                             // Held near the left edge and pushed backwards out of the world.
                             QuickEndCase{"LeavesTheWorld", {45, 498}, {1000, 498}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the tutorial finger ----

TEST_F(SlingshotTest, TheTutorialFingerLoopsUntilTheDragStartsAndIsNeverDoubled) {
    enterLevel(1);
    ASSERT_TRUE(runUntilTrue([this] { return lvl().shotArmed; }));
    auto fingers = findImages(lvl().worldGroup, "finger.png");
    ASSERT_EQ(fingers.size(), 1u);
    auto finger = fingers[0];
    EXPECT_EQ(lvl().worldGroup->children().back(), finger);
    EXPECT_DOUBLE_EQ(finger->x(), 250);
    EXPECT_DOUBLE_EQ(finger->y(), 780);
    EXPECT_DOUBLE_EQ(finger->rotation(), -5);
    EXPECT_DOUBLE_EQ(finger->imageWidth(), 160);
    EXPECT_DOUBLE_EQ(finger->imageHeight(), 480);
    // It rests for 600 ms, sweeps to x 10 in 200 ms, and comes back.
    const int64_t t = rt.now();
    // The cycle begins with the pause. runBefore stops short of the frame where the sweep starts,
    // so the finger must still be at 250 there.
    const int64_t pullStart = frameAt(t + 600);
    runBefore(pullStart);
    EXPECT_DOUBLE_EQ(finger->x(), 250);
    runUntil(pullStart + 100);
    EXPECT_LT(finger->x(), 250);
    EXPECT_GT(finger->x(), 10);
    runUntil(frameAt(pullStart + 200));
    EXPECT_NEAR(finger->x(), 10, 1e-9);

    // A second enableShot while one shows keeps to one finger.
    lvl().enableShot();
    EXPECT_EQ(fingersIn(lvl().worldGroup), 1u);
    runMs(2000);
    EXPECT_EQ(fingersIn(lvl().worldGroup), 1u);

    const eng::Vec2 rest = worldToContent(restX, restY);
    touch(TouchPhase::began, rest.x, rest.y);
    ASSERT_TRUE(lvl().isFocus);
    EXPECT_EQ(fingersIn(lvl().worldGroup), 0u);
    EXPECT_FALSE(lvl().helpFinger);
    // Longer than one 600 ms rest and 200 ms sweep together, so a leftover timer or tween of the
    // loop would have had time to bring a finger back.
    runMs(1000);
    EXPECT_EQ(fingersIn(lvl().worldGroup), 0u);
}

TEST_F(SlingshotTest, StylesWithoutTheFingerShowNone) {
    enterLevelArmed(2);
    EXPECT_EQ(fingersIn(lvl().worldGroup), 0u);
    touch(TouchPhase::began, restX, restY);
    EXPECT_TRUE(lvl().isFocus);
}

}  // namespace
}  // namespace leveltest
