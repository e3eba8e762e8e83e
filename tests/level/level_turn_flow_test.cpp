// Turn flow: the timelines after a contact and after a miss, the tap to continue, the early end
// check, and the rule that opens the result screen at most once.
#include <nlohmann/json.hpp>

#include <string>

#include "classes/ParticleZindle.h"
#include "engine/alerts.h"
#include "level_fixture.h"

namespace leveltest {
namespace {

using level::Level1;

constexpr int plainLevel = 2;  // "story2": groundHitPoofDelay 1700, four monsters
constexpr double openX = 950, openY = 650;  // a stage point where no control (nor an alert button) lies

class TurnFlowTest : public LevelTest {
public:
    void arm(int levelNumber = plainLevel) {
        enterLevelArmed(levelNumber);
        runMs(400);  // the first round's pan back to the slingshot is over
        rt.audio().clearRecord();
    }
    Level1& l() { return lvl(); }
    // Each way of ending a shot launches it first (in place, the world paused) and returns the
    // time at which the shot ended.
    int64_t hitPiece() {
        launchInPlace(*this);
        l().onProjectileCollision({eng::CollisionPhase::began, l().projectile, breakablesOf(l()).front()->image});
        return rt.now();
    }
    int64_t hitGround() {
        launchInPlace(*this);
        l().onProjectileCollision({eng::CollisionPhase::began, l().projectile, l().groundTile1});
        return rt.now();
    }
    // What the out-of-world test does when the projectile leaves the world.
    int64_t miss() {
        launchInPlace(*this);
        l().projectileIsHit = true;
        l().endShot(false, "no");
        return rt.now();
    }
    void destroyAllMonsters() {
        for (auto& m : monstersOf(l())) l().onMonsterPostCollision(*m, blow(5, m->image));
        ASSERT_EQ(l().monstersLeft, 0);
    }
    void tap() { tapAt(*this, openX, openY); }
    bool resultShowing(const char* banner) { return !findImages(l().hudGroup, banner).empty(); }
    int64_t attempts() { return app->player.record(plainLevel)->attempts; }
};

TEST_F(TurnFlowTest, PieceContactLiesVanishesAndWaitsForTheTap) {
    arm();
    const int64_t t0 = hitPiece();
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(l().lifeIcons[i]->alpha(), i == 3 ? 0.3 : 1) << i;
    EXPECT_TRUE(l().projectile->isVisible());

    // A touch while the undecided shot lies does nothing.
    runUntil(t0 + 500);
    tap();
    EXPECT_TRUE(l().projectile->isVisible());
    EXPECT_FALSE(l().resultShown);

    EXPECT_TRUE(happensAt(*this, t0 + 1200, [&] { return !l().projectile->isVisible(); }));
    EXPECT_EQ(playsOf("ghostpoof.ogg"), 1u);
    for (const auto& p : plays()) {
        if (p.file == "ghostpoof.ogg") {
            EXPECT_EQ(p.channel, 1);
        }
    }
    const auto emitter = app->particleEngine->getEmitter("pointLoopEm");
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->x, l().projectile->x());
    EXPECT_EQ(emitter->y, l().projectile->y());

    EXPECT_TRUE(happensAt(*this, t0 + 2000, [&] { return l().awaitingTap; }));
    EXPECT_FALSE(l().tapHand->isVisible());
    EXPECT_TRUE(happensAt(*this, t0 + 2350, [&] { return l().tapHand->isVisible(); }));
    EXPECT_TRUE(happensAt(*this, t0 + 2700, [&] { return !l().tapHand->isVisible(); }));

    // The tap starts the next round.
    const std::size_t roundsBefore = playsOf("newround.ogg");
    tap();
    EXPECT_FALSE(l().awaitingTap);
    EXPECT_FALSE(l().tapHand->isVisible());
    EXPECT_FALSE(l().tapHandTimer.pending());
    EXPECT_EQ(playsOf("newround.ogg"), roundsBefore + 1);
    runMs(2000);
    EXPECT_FALSE(l().tapHand->isVisible());
    EXPECT_FALSE(l().resultShown);
}

struct GroundCase {
    int level;
    int poofDelay;
};

TEST_F(TurnFlowTest, GroundContactVanishesAfterTheStylesDelay) {
    for (GroundCase c : {GroundCase{1, 1900}, GroundCase{2, 1700}}) {
        SCOPED_TRACE(c.level);
        arm(c.level);
        ASSERT_EQ(l().style->tuning.groundHitPoofDelay, c.poofDelay);
        const int64_t t0 = hitGround();
        EXPECT_TRUE(happensAt(*this, t0 + c.poofDelay, [&] { return !l().projectile->isVisible(); }));
        EXPECT_TRUE(happensAt(*this, t0 + c.poofDelay + 800, [&] { return l().awaitingTap; }));
        EXPECT_TRUE(happensAt(*this, t0 + c.poofDelay + 1150, [&] { return l().tapHand->isVisible(); }));
        leaveScene();
    }
}

TEST_F(TurnFlowTest, MissWithMovesLeftStartsTheNextRoundAfter300Ms) {
    arm();
    const int64_t t0 = miss();
    EXPECT_FALSE(l().projectile->isVisible());
    EXPECT_EQ(l().movesLeft, 3);
    EXPECT_DOUBLE_EQ(l().lifeIcons[3]->alpha(), 0.3);
    EXPECT_TRUE(happensAt(*this, t0 + 300, [&] { return playsOf("newround.ogg") == 1; }));
    EXPECT_TRUE(l().projectile->isVisible());
    runMs(3000);
    EXPECT_EQ(playsOf("ghostpoof.ogg"), 0u);
    EXPECT_FALSE(l().awaitingTap);
    EXPECT_FALSE(l().resultShown);
}

TEST_F(TurnFlowTest, FourthMissWithMonstersLeftLosesAfter300Ms) {
    arm();
    l().movesLeft = 1;
    const int64_t t0 = miss();
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(l().lifeIcons[i]->alpha(), 0.3);
    EXPECT_TRUE(happensAt(*this, t0 + 300, [&] { return l().resultShown; }));
    EXPECT_TRUE(resultShowing("youlose.png"));
    EXPECT_EQ(playsOf("youlose.ogg"), 1u);
}

TEST_F(TurnFlowTest, MissOutcomeIsFixedWhenTheShotEnds) {
    // The last monster falls during the 300 ms: the next round still starts, and the first
    // touch that begins afterwards opens the result with "yes".
    arm();
    miss();
    destroyAllMonsters();
    runMs(350);
    EXPECT_FALSE(l().resultShown);
    EXPECT_EQ(playsOf("newround.ogg"), 1u);
    tap();
    EXPECT_TRUE(resultShowing("youwin.png"));
}

TEST_F(TurnFlowTest, DecidedLevelEndsAtTheFirstTouchWhateverThePendingStep) {
    struct Case {
        const char* name;
        int64_t (TurnFlowTest::*endShot)();
        int64_t touchAfter;  // ms after the shot ended
        const char* banner;
    };
    const Case cases[] = {
        {"lying after the last shot", &TurnFlowTest::hitPiece, 100, "youlose.png"},
        {"within the 300 ms of the last miss", &TurnFlowTest::miss, 100, "youlose.png"},
        {"vanished, before the wait", &TurnFlowTest::hitPiece, 1500, "youlose.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arm();
        l().movesLeft = 1;
        const int64_t t0 = (this->*c.endShot)();
        runUntil(t0 + c.touchAfter);
        const std::size_t poofs = playsOf("ghostpoof.ogg");
        tap();
        EXPECT_TRUE(resultShowing(c.banner));
        // Nothing of the turn flow runs afterwards, whatever the touches.
        for (int i = 0; i < 5; ++i) {
            tap();
            runMs(400);
        }
        runMs(3000);
        EXPECT_EQ(playsOf("youlose.ogg"), 1u);
        EXPECT_EQ(playsOf("ghostpoof.ogg"), poofs);
        EXPECT_FALSE(l().tapHand->isVisible());
        EXPECT_EQ(findImages(l().hudGroup, "youlose.png").size(), 1u);
        leaveScene();
    }
}

TEST_F(TurnFlowTest, LastShotHitThenMonstersFallTheTapDecides) {
    for (bool allFall : {true, false}) {
        SCOPED_TRACE(allFall ? "all monsters fell" : "a monster stayed");
        arm();
        const int64_t winsBefore = attempts();
        l().movesLeft = 1;
        hitPiece();
        runMs(400);
        if (allFall) {
            destroyAllMonsters();
        }
        // The decision waits for the tap.
        ASSERT_TRUE(runUntilTrue([&] { return l().awaitingTap; }));
        EXPECT_FALSE(l().resultShown);
        tap();
        EXPECT_TRUE(resultShowing(allFall ? "youwin.png" : "youlose.png"));
        EXPECT_EQ(attempts(), winsBefore + (allFall ? 1 : 0));
        leaveScene();
    }
}

TEST_F(TurnFlowTest, WinSavesTheProfileOnceWhateverTheTouches) {
    arm();
    l().movesLeft = 1;
    hitPiece();
    destroyAllMonsters();
    for (int i = 0; i < 6; ++i) {
        tap();
        runMs(500);
    }
    runMs(4000);
    EXPECT_EQ(playsOf("TimeToScore.ogg"), 1u);
    EXPECT_EQ(attempts(), 1);
    const auto saved = app->utils.loadTable("player");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["levels"][plainLevel - 1]["attempts"], 1);
    EXPECT_EQ(playsOf("ghostpoof.ogg"), 0u);  // the projectile never vanished over the result
}

TEST_F(TurnFlowTest, FourRealShotsPlayTheLevelToItsResultAndOnToTheMenu) {
    enterLevelArmed(plainLevel);
    for (int shot = 1; shot <= 4 && !l().resultShown; ++shot) {
        SCOPED_TRACE(shot);
        // Armed, and the pan back to the slingshot over, so the finger finds the projectile.
        ASSERT_TRUE(runUntilTrue([&] { return (l().shotArmed && l().worldGroup->x() == 0) || l().resultShown; }, 8000));
        if (l().resultShown) break;
        drag(210, 518, 110, 560, 8);
        // Flight, contact or miss, and then the wait for the tap (or the result after a miss).
        ASSERT_TRUE(runUntilTrue([&] { return l().awaitingTap || l().shotArmed || l().resultShown; }, 15000));
        EXPECT_EQ(l().movesLeft, 4 - shot);
        if (l().awaitingTap) tap();
    }
    ASSERT_TRUE(runUntilTrue([&] { return l().resultShown; }, 5000));
    EXPECT_EQ(playsOf("TimeToScore.ogg") + playsOf("youlose.ogg"), 1u);
    if (rt.alerts().isOpen()) {
        rt.queueAlertAnswer(2);
        rt.runFrame();
    }
    runMs(3900);
    tapNode(*this, *l().menuButton);
    EXPECT_EQ(rt.scenes().currentName(), "loadmainmenu");
}

TEST_F(TurnFlowTest, ResultCancelsTheStepsOfARoundAlreadyStarted) {
    // A miss with moves left while the last monster falls: the next round starts, and the
    // touch that ends the level comes before that round's reset or arming.
    for (double worldX : {0.0, -400.0}) {
        SCOPED_TRACE(worldX);
        arm();
        miss();
        destroyAllMonsters();
        l().worldGroup->setX(worldX);  // below 0 the round pans back and resets after 50 ms
        ASSERT_TRUE(runUntilTrue([&] { return !l().nextStepTimer.pending(); }));
        tap();
        ASSERT_TRUE(resultShowing("youwin.png"));
        runMs(2000);
        EXPECT_FALSE(l().isPlaying);
        EXPECT_FALSE(l().shotArmed);
        EXPECT_FALSE(l().pauseButton->isVisible());
        EXPECT_FALSE(l().pauseButton->isActive);
        leaveScene();
    }
}

}  // namespace
}  // namespace leveltest
