// The camera: swipes and pans on the stage's touches, the follow and the out-of-world test.
#include <gtest/gtest.h>

#include <string>

#include "level_fixture.h"

namespace leveltest {
namespace {

using eng::TouchPhase;
using level::CameraSide;

constexpr double touchY = 300;  // clear of the projectile and the HUD

class CameraTest : public LevelTest {
protected:
    // A long left swipe to the structure side, and the 50 ms after it.
    void swipeToStructure() {
        touch(TouchPhase::began, 700, touchY);
        touch(TouchPhase::moved, 350, touchY);
        touch(TouchPhase::ended, 350, touchY);
        ASSERT_TRUE(runUntilTrue([this] { return lvl().canSwipe; }, 500));
        ASSERT_EQ(lvl().cameraSide, CameraSide::right);
    }
};

// ---- swipes and pans ----

enum class Swipe { none, longLeft, shortLeft, longRight, shortRight };

struct CameraCase {
    const char* name;
    int level;
    CameraSide side;  // where the camera rests when the touch begins
    double xStart, xEnd;
    TouchPhase lastPhase;
    Swipe swipe;
    double xAfterTouch;  // the world's x in the frame of the last event
    double finalX, finalScale;
    CameraSide finalSide;
};

void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraTouch : public CameraTest, public testing::WithParamInterface<CameraCase> {};

TEST_P(CameraTouch, MovesTheWorldByTheRules) {
    const CameraCase& c = GetParam();
    enterLevelArmed(c.level);
    if (c.side == CameraSide::right) swipeToStructure();
    rt.console().clear();

    touch(TouchPhase::began, c.xStart, touchY);
    for (int i = 1; i <= 4; ++i) touch(TouchPhase::moved, c.xStart + (c.xEnd - c.xStart) * i / 4, touchY);
    touch(c.lastPhase, c.xEnd, touchY);
    const int64_t ended = rt.now();
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), c.xAfterTouch);
    EXPECT_EQ(consoleCount("Swiped left!"), c.swipe == Swipe::longLeft || c.swipe == Swipe::shortLeft ? 1u : 0u);
    EXPECT_EQ(consoleCount("Swiped right!"), c.swipe == Swipe::longRight || c.swipe == Swipe::shortRight ? 1u : 0u);
    EXPECT_EQ(lvl().canSwipe, c.swipe == Swipe::none);

    const bool isLong = c.swipe == Swipe::longLeft || c.swipe == Swipe::longRight;
    const int64_t tweenMs = isLong ? 200 : 100;
    if (c.swipe != Swipe::none) {
        // canSwipe comes back at the tween's end, or 50 ms after it for a long swipe.
        const int64_t back = isLong ? frameAt(frameAt(ended + tweenMs) + 50) : frameAt(ended + tweenMs);
        while (rt.now() < back) {
            rt.runFrame();
            if (rt.now() < back) {
                ASSERT_FALSE(lvl().canSwipe) << "at " << rt.now() - ended << " ms";
            }
        }
        EXPECT_TRUE(lvl().canSwipe);
    }
    runMs(300);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), c.finalX);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->xScale(), c.finalScale);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->yScale(), c.finalScale);
    EXPECT_EQ(lvl().cameraSide, c.finalSide);
}

constexpr auto L = CameraSide::left;
constexpr auto R = CameraSide::right;
constexpr auto ended = TouchPhase::ended;
constexpr auto cancelled = TouchPhase::cancelled;

INSTANTIATE_TEST_SUITE_P(
    Table, CameraTouch,
    testing::Values(
        // The slingshot side (story1): world at 0, scale 1.
        CameraCase{"LongLeftSwipe", 1, L, 301, 1, ended, Swipe::longLeft, -300, -760, 1.1, R},
        CameraCase{"ShortLeftSwipeSnapsBack", 1, L, 301, 2, ended, Swipe::shortLeft, -299, 0, 1, L},
        CameraCase{"LeftFromExactly300IsOnlyAPan", 1, L, 300, 0, ended, Swipe::none, -300, -300, 1, L},
        CameraCase{"CancelledLongLeftIsOnlyAPan", 1, L, 301, 1, cancelled, Swipe::none, -300, -300, 1, L},
        CameraCase{"TouchFromExactly270PansNothing", 1, L, 270, -29, ended, Swipe::none, 0, 0, 1, L},
        CameraCase{"TouchFrom271Pans", 1, L, 271, -28, ended, Swipe::none, -299, -299, 1, L},
        CameraCase{"RightwardOnTheSlingshotSideStaysAtZero", 1, L, 301, 601, ended, Swipe::none, 0, 0, 1, L},
        CameraCase{"NoMovementIsNoSwipe", 1, L, 400, 400, ended, Swipe::none, 0, 0, 1, L},
        // The structure side (story1: dragClampX and swipeBackX -760): world at -760, scale 1.1.
        CameraCase{"LongRightSwipe", 1, R, 100, 400, ended, Swipe::longRight, -460, 0, 1, L},
        CameraCase{"ShortRightSwipeSnapsBack", 1, R, 100, 399, ended, Swipe::shortRight, -461, -760, 1.1, R},
        CameraCase{"CancelledLongRightIsOnlyAPan", 1, R, 100, 400, cancelled, Swipe::none, -460, -460, 1.1, R},
        CameraCase{"LeftwardOnTheStructureSideClamps", 1, R, 700, 400, ended, Swipe::none, -760, -760, 1.1, R},
        CameraCase{"RightwardPanPassesZero", 1, R, 100, 900, ended, Swipe::longRight, 40, 0, 1, L},
        // story10: dragClampX and swipeBackX -768, 8 beyond where the long left swipe rests.
        CameraCase{"FirstEventStepsToTheClamp", 10, R, 500, 500, ended, Swipe::none, -768, -768, 1.1, R},
        CameraCase{"ShortRightSwipeSnapsToTheStylesX", 10, R, 100, 399, ended, Swipe::shortRight, -469, -768, 1.1, R}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, NoCameraMovesWhileASwipeRunsOrAfterTheLaunch) {
    enterLevelArmed(1);
    touch(TouchPhase::began, 700, touchY);
    touch(TouchPhase::moved, 350, touchY);
    touch(TouchPhase::ended, 350, touchY);
    // During the swipe's tween a new touch pans nothing.
    touch(TouchPhase::began, 800, touchY, 2);
    touch(TouchPhase::moved, 500, touchY, 2);
    touch(TouchPhase::ended, 500, touchY, 2);
    runMs(400);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), -760);
    EXPECT_EQ(consoleCount("Swiped left!"), 1u);

    // After a launch no stage touch moves the camera.
    lvl().worldGroup->setX(0);
    lvl().worldGroup->setScale(1);
    lvl().cameraSide = CameraSide::left;
    touch(TouchPhase::began, 210, 518, 3);
    touch(TouchPhase::ended, 150, 518, 3);
    ASSERT_FALSE(lvl().canSwipe);
    lvl().isPlaying = true;
    rt.physics().pause();  // keep it on the slingshot side so the follow stays out of it
    const double x = lvl().worldGroup->x();
    touch(TouchPhase::began, 900, touchY, 4);
    touch(TouchPhase::moved, 400, touchY, 4);
    touch(TouchPhase::ended, 400, touchY, 4);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), x);
}

// ---- touches during startRound's pan back ----

// The round whose pan back the touch meets: the level's first, the one after a shot that left the
// world (the pan starts 300 ms after), or the one a tap starts after a shot that hit.
enum class Round { first, afterAMiss, afterAHit };

struct PanBackCase {
    const char* name;
    Round round;
    bool touches;
    // Counted from the pan's start: the touch begins (below 0: during the shot's flight; after a
    // hit it is the tap that starts the pan), moves left to x 500 at `endAt` and then ends.
    int64_t beginAt, endAt;
    double endX;
};

void PrintTo(const PanBackCase& c, std::ostream* os) { *os << c.name; }

class PanBack : public CameraTest, public testing::WithParamInterface<PanBackCase> {};

TEST_P(PanBack, TouchesBegunBeforeItEndsMoveNoCameraAndTheGhostIsGrabbedOnTheSlingshotSide) {
    const PanBackCase& c = GetParam();
    constexpr int id = 5;
    if (c.round == Round::first) {
        enterLevel(1);
    } else {
        enterLevelArmed(1);
        if (c.round == Round::afterAMiss) {
            drag(210, 518, 60, 600);  // pulled down and back, the ghost leaves the world
        } else {
            tapAt(*this, 210, 518);  // from rest the ghost lands on the ground
            ASSERT_TRUE(runUntilTrue([this] { return lvl().awaitingTap; }, 8000));
        }
    }
    if (c.touches && (c.beginAt < 0 || c.round == Round::afterAHit)) touch(TouchPhase::began, 700, touchY, id);
    ASSERT_TRUE(runUntilTrue([this] { return lvl().round.pending(); }, 5000));
    ASSERT_LT(lvl().worldGroup->x(), 0);
    const int64_t panStart = rt.now();
    if (c.touches) {
        if (c.beginAt > 0) {
            runUntil(panStart + c.beginAt);
            touch(TouchPhase::began, 700, touchY, id);
        }
        runUntil(panStart + c.endAt);
        touch(TouchPhase::moved, 500, touchY, id);
        touch(TouchPhase::ended, c.endX, touchY, id);
    }
    runUntil(panStart + 1500);
    EXPECT_EQ(consoleCount("Swiped left!"), 0u);
    EXPECT_EQ(lvl().cameraSide, CameraSide::left);
    ASSERT_TRUE(lvl().shotArmed);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), 0);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->xScale(), 1);

    // The ghost is grabbed where it rests, with the camera still on the slingshot side.
    touch(TouchPhase::began, 210, 518, 6);
    EXPECT_TRUE(lvl().isFocus);
    touch(TouchPhase::moved, 150, 540, 6);
    EXPECT_DOUBLE_EQ(lvl().projectile->x(), 150);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), 0);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->xScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, PanBack,
    testing::Values(PanBackCase{"NoTouch", Round::afterAMiss, false, 0, 0, 0},
                    PanBackCase{"LongLeftSwipe", Round::afterAMiss, true, 200, 250, 350},
                    PanBackCase{"ShortLeftSwipe", Round::afterAMiss, true, 200, 250, 500},
                    PanBackCase{"SwipeEndedAfterThePan", Round::afterAMiss, true, 600, 1300, 350},
                    PanBackCase{"TouchBegunInFlightSwipedAfterThePan", Round::afterAMiss, true, -1, 1100, 350},
                    PanBackCase{"TapToContinueDraggedIntoASwipe", Round::afterAHit, true, 0, 300, 350},
                    PanBackCase{"TouchBegunInTheFirstPan", Round::first, true, 200, 1100, 350}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a swipe that ends just before a launch ----

struct LaunchAfterSwipeCase {
    const char* name;
    double swipeEndX;  // from x 700: 350 is a long swipe, 500 a short one
    int framesBeforeTheLaunch;
};

void PrintTo(const LaunchAfterSwipeCase& c, std::ostream* os) { *os << c.name; }

class LaunchAfterSwipe : public CameraTest, public testing::WithParamInterface<LaunchAfterSwipeCase> {};

TEST_P(LaunchAfterSwipe, LeavesNoSwipeInFlightAndTheNextRoundOnTheSlingshotSide) {
    const LaunchAfterSwipeCase& c = GetParam();
    enterLevelArmed(1);
    touch(TouchPhase::began, 700, touchY);
    touch(TouchPhase::moved, c.swipeEndX, touchY);
    touch(TouchPhase::ended, c.swipeEndX, touchY);
    ASSERT_EQ(consoleCount("Swiped left!"), 1u);
    frames(c.framesBeforeTheLaunch);
    // The ghost is launched where it is drawn while the swipe's tween still runs; the world is
    // held still so that the shot stays in the air.
    rt.physics().pause();
    tapNode(*this, *lvl().projectile, 2);
    ASSERT_EQ(projectileBody()->type(), eng::BodyType::dynamicBody);

    // Through the swipe's end and its 50 ms timer nothing lets a swipe start in flight.
    const int64_t launched = rt.now();
    while (rt.now() < launched + 500) {
        rt.runFrame();
        ASSERT_FALSE(lvl().canSwipe) << rt.now() - launched << " ms after the launch";
    }
    const double x = lvl().worldGroup->x();
    const double scale = lvl().worldGroup->xScale();
    touch(TouchPhase::began, 900, touchY, 3);
    touch(TouchPhase::moved, 300, touchY, 3);
    touch(TouchPhase::ended, 100, touchY, 3);
    runMs(300);
    EXPECT_EQ(consoleCount("Swiped left!") + consoleCount("Swiped right!"), 1u);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), x);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->xScale(), scale);

    // The shot leaves the world; after the pan back the ghost is grabbed on the slingshot side.
    rt.physics().resume();
    lvl().projectile->setX(2400);
    ASSERT_TRUE(runUntilTrue([this] { return lvl().shotArmed && lvl().worldGroup->x() == 0; }, 3000));
    runMs(500);
    EXPECT_EQ(lvl().cameraSide, CameraSide::left);
    touch(TouchPhase::began, 210, 518, 4);
    EXPECT_TRUE(lvl().isFocus);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), 0);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->xScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Swipes, LaunchAfterSwipe,
                         testing::Values(LaunchAfterSwipeCase{"ShortSwipe", 500, 1},
                                         LaunchAfterSwipeCase{"ShortSwipeAlmostBack", 500, 4},
                                         LaunchAfterSwipeCase{"LongSwipe", 350, 1},
                                         LaunchAfterSwipeCase{"LongSwipeAlmostThere", 350, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the follow ----

struct FollowCase {
    int level;
    double projectileX;
    bool follows;
};

class CameraFollow : public CameraTest, public testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollow, HoldsStrictlyBetween320AndTheStylesLimit) {
    const FollowCase& c = GetParam();
    enterLevelArmed(c.level);
    lvl().worldGroup->setScale(1.05);
    lvl().projectile->setX(c.projectileX);
    rt.runFrame();
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), c.follows ? 290 - c.projectileX : 0);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->xScale(), 1.05) << "the follow leaves the scale alone";
    // No follow while a tap is awaited.
    lvl().awaitingTap = true;
    lvl().worldGroup->setX(0);
    rt.runFrame();
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, CameraFollow,
                         testing::Values(FollowCase{1, 320, false}, FollowCase{1, 320.5, true},
                                         FollowCase{1, 1499.5, true}, FollowCase{1, 1500, false},
                                         FollowCase{2, 1599.5, true}, FollowCase{2, 1600, false}));

TEST_F(CameraTest, NothingFollowsWhileNotPlaying) {
    enterLevelArmed(1);
    lvl().isPlaying = false;
    lvl().projectile->setX(800);
    rt.runFrame();
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), 0);
}

// ---- leaving the world ----

struct ExitCase {
    double projectileX;
    bool ends;
};

class WorldExit : public CameraTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(WorldExit, EndsTheShotOnceAtTheEdges) {
    const ExitCase& c = GetParam();
    enterLevelArmed(2);
    ASSERT_EQ(lvl().movesLeft, 4);
    lvl().projectile->setX(c.projectileX);
    lvl().projectile->setY(200);
    frames(3);
    EXPECT_EQ(lvl().projectileIsHit, c.ends);
    EXPECT_EQ(lvl().movesLeft, c.ends ? 3 : 4);
    frames(10);
    EXPECT_EQ(lvl().movesLeft, c.ends ? 3 : 4) << "a shot ends at most once";
}

INSTANTIATE_TEST_SUITE_P(Edges, WorldExit,
                         testing::Values(ExitCase{2360, true}, ExitCase{2359.5, false}, ExitCase{-0.5, true},
                                         ExitCase{0, false}));

TEST_F(CameraTest, LeavingTheWorldStopsTheTrail) {
    enterLevelArmed(2);
    touch(TouchPhase::began, 210, 518);
    touch(TouchPhase::ended, 210, 518);
    rt.physics().pause();
    runMs(400);
    const std::size_t dots = lvl().trailGroup->numChildren();
    ASSERT_GT(dots, 0u);
    lvl().projectile->setX(2400);
    rt.runFrame();
    ASSERT_TRUE(lvl().projectileIsHit);
    runMs(500);
    EXPECT_EQ(lvl().trailGroup->numChildren(), dots);
}

}  // namespace
}  // namespace leveltest
