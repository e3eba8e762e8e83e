// The level's frame: the build, the best-score file, the first round's delay, the key listener,
// levels without a style, and what leaving a level leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/button.h"
#include "engine/folder_lock.h"
#include "engine/screenshot_probe.h"
#include "level_fixture.h"

namespace leveltest {
namespace {

using eng::TouchPhase;

// Plays levels through the fixture's runtime and checks what shows from outside: files in the
// documents folder, console lines, sounds, counts of live objects and pixels of screenshots. A
// test enters a level with enterLevel or enterLevelArmed, queues keys or touches, runs frames up
// to a chosen time and then compares. Tests about leaving take their counts before entering, so
// that what remains afterwards can be told from what the runtime held already. The parameterised
// suites derive from this fixture to share its runtime and its best-score reader.
class FrameTest : public LevelTest {
protected:
    // The optional keeps a missing file apart from an empty one. Compared with a plain string, a
    // missing file equals no text, so the checks that use this also prove that the file exists.
    std::optional<std::string> bestScoreFile() { return rt.documents().readText("level1.data"); }
};

TEST_F(FrameTest, EnteringALevelCopiesItsEntryAndStartsOnTheStructureSide) {
    // Stale values are planted first, so the zeros expected below prove that entering resets them
    // and does not merely find them unset.
    app->game.score = 77;
    app->game.moves = 9;
    enterLevel(3);
    const app::Game& game = app->game;
    EXPECT_EQ(game.mode, "moves");
    EXPECT_EQ(game.style, "story3");
    EXPECT_EQ(game.targetScore, 100000);
    EXPECT_EQ(game.targetMoves, 4);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.moves, 0);
    EXPECT_EQ(game.level, 3);
    level::Level1& l = lvl();
    EXPECT_STREQ(l.style->name, "story3");
    EXPECT_EQ(l.movesLeft, 4);
    EXPECT_EQ(l.levelScore, 0);
    // At scale 1, a group at x -768 puts world x 768 at the left edge of the content, which is the
    // structure's part of the world.
    EXPECT_DOUBLE_EQ(l.worldGroup->x(), -768);
    EXPECT_DOUBLE_EQ(l.worldGroup->xScale(), 1);
    EXPECT_FALSE(l.isPlaying);
    // The side already reads left although the world still stands at -768. The first round's pan
    // brings the position into line with it.
    EXPECT_EQ(l.cameraSide, level::CameraSide::left);
    EXPECT_TRUE(l.canSwipe);
    // Advert service started, with the exit notification ready.
    EXPECT_EQ(l.exitNotification.alert, "Brakel vs Tovin !");
    EXPECT_EQ(l.exitNotification.badge, 1);
    EXPECT_EQ(l.exitNotification.sound, "alarm.caf");
    EXPECT_EQ(l.exitNotification.custom.at("msg"), "bar");
    EXPECT_TRUE(rt.physics().isRunning());
}

// ---- the best-score file ----

// Digits with white space around them are a best score; any other text is no best score: the
// file is kept aside (nothing is lost) and a fresh one holding "0" takes its place.
struct BestScoreCase {
    // Becomes the last part of the test's name through the lambda given to
    // INSTANTIATE_TEST_SUITE_P, so it must be unique and hold only letters, digits or underscores.
    const char* name;
    std::optional<std::string> fileText;  // empty: no file
    int64_t bestScore;
    std::string fileAfter;
    std::optional<std::string> keptAside;  // what "level1.data.damaged" holds afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// case type. Without it a failure would show the parameter as raw bytes.
void PrintTo(const BestScoreCase& c, std::ostream* os) { *os << c.name; }

class BestScoreFile : public FrameTest, public testing::WithParamInterface<BestScoreCase> {};

TEST_P(BestScoreFile, IsReadAsAWholeNumberOrKeptAside) {
    const BestScoreCase& c = GetParam();
    // The file has to be in place before the level is entered, because entering is what reads it.
    // A case without text skips the write, and the level then creates the file itself.
    if (c.fileText) {
        ASSERT_TRUE(rt.documents().writeText("level1.data", *c.fileText));
    }
    enterLevel(2);
    EXPECT_EQ(lvl().bestScore, c.bestScore);
    EXPECT_EQ(bestScoreFile(), c.fileAfter);
    // Comparing optionals tells "nothing kept aside" (nullopt) from "an empty file kept aside"
    // (""), which is the difference between the cases Missing and Empty.
    EXPECT_EQ(rt.documents().readText("level1.data.damaged"), c.keptAside);
    // The console line must appear exactly when a file was moved. A missing file is replaced by
    // "0" without this message.
    EXPECT_EQ(rt.console().contains("kept aside\tlevel1.data -> level1.data.damaged"), c.keptAside.has_value());
}

// An accepted text stays byte for byte as it was: " \t700000 \r\n" reads as 700000 and keeps its
// white space, and "0042" keeps its zeros. The range ends at INT64_MAX: one more is refused, not
// clamped. The Nul case gives its length explicitly, because a std::string built from the bare
// literal would stop at "12" and turn into a valid score.
INSTANTIATE_TEST_SUITE_P(
    Contents, BestScoreFile,
    testing::Values(BestScoreCase{"Missing", std::nullopt, 0, "0", std::nullopt},
                    BestScoreCase{"Digits", "900", 900, "900", std::nullopt},
                    BestScoreCase{"Zero", "0", 0, "0", std::nullopt},
                    BestScoreCase{"LeadingZeros", "0042", 42, "0042", std::nullopt},
                    BestScoreCase{"LineEnd", "700000\n", 700000, "700000\n", std::nullopt},
                    BestScoreCase{"SpacesAround", " \t700000 \r\n", 700000, " \t700000 \r\n", std::nullopt},
                    BestScoreCase{"Largest", "9223372036854775807", INT64_MAX, "9223372036854775807", std::nullopt},
                    BestScoreCase{"Empty", "", 0, "0", ""},
                    BestScoreCase{"Blank", " \n", 0, "0", " \n"},
                    BestScoreCase{"Letters", "abc", 0, "0", "abc"},
                    BestScoreCase{"Negative", "-5", 0, "0", "-5"},
                    BestScoreCase{"Plus", "+5", 0, "0", "+5"},
                    BestScoreCase{"TrailingGarbage", "12x", 0, "0", "12x"},
                    BestScoreCase{"SpaceInside", "12 34", 0, "0", "12 34"},
                    BestScoreCase{"Nul", std::string("12\0", 3), 0, "0", std::string("12\0", 3)},
                    BestScoreCase{"Fraction", "1.5", 0, "0", "1.5"},
                    BestScoreCase{"TooLarge", "9223372036854775808", 0, "0", "9223372036854775808"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, EveryLevelSharesOneBestScoreFileWrittenWhole) {
    enterLevel(1);
    // Written through the level's own method and not through rt.documents(), so the test covers
    // the level's way of writing.
    lvl().writeDataFile("level1.data", "1234");
    EXPECT_EQ(bestScoreFile(), "1234");
    // Walks the real folder to show that writing leaves no helper file behind. The player's
    // profile and the folder's lock file are the other two names allowed there.
    for (const auto& entry : std::filesystem::directory_iterator(docs())) {
        EXPECT_TRUE(entry.path().filename() == "level1.data" || entry.path().filename() == "player" ||
                    entry.path().filename() == eng::FolderLock::fileName)
            << "left behind: " << entry.path().filename();
    }
    leaveScene();
    // A different level number is entered on purpose: level 9 must find the 1234 that level 1
    // wrote, since the file name does not depend on the level.
    enterLevel(9);
    EXPECT_EQ(lvl().bestScore, 1234);
    EXPECT_EQ(lvl().readDataFile("level1.data"), "1234");
}

// ---- the first round ----

struct DelayCase {
    int level;
    // In milliseconds, counted from the moment the level was entered.
    int64_t delay;
};

class FirstRound : public FrameTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(FirstRound, ComesAfterTheStylesDelay) {
    const DelayCase& c = GetParam();
    enterLevel(c.level);
    // startRound pans from x -768 and puts the projectile on the slingshot 50 ms later.
    const int64_t round = frameAt(enteredAt + c.delay);
    // Running to just before the frame shows that the round does not start early: the world has
    // not moved and the round's sound has not played.
    runBefore(round);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), -768);
    EXPECT_EQ(playsOf("newround.ogg"), 0u);
    // The 50 ms count from the frame on which the round started, not from the exact delay, so
    // frameAt is applied a second time. Checking just before that frame and then on it pins the
    // projectile's appearance to a single frame.
    runBefore(frameAt(round + 50));
    EXPECT_FALSE(lvl().projectile->isVisible());
    runUntil(frameAt(round + 50));
    EXPECT_TRUE(lvl().projectile->isVisible());
    EXPECT_DOUBLE_EQ(lvl().projectile->x(), 210);
    EXPECT_DOUBLE_EQ(lvl().projectile->y(), 518);
}

// Levels 1 and 7 wait 1000 ms, levels 2 and 19 wait 2000 ms, so both delays are tried on two
// styles.
INSTANTIATE_TEST_SUITE_P(Styles, FirstRound,
                         testing::Values(DelayCase{1, 1000}, DelayCase{7, 1000}, DelayCase{2, 2000},
                                         DelayCase{19, 2000}));

// ---- the key listener of story1 ----

struct KeyCase {
    int level;
    bool listens;  // the style's keyHandler
};

class KeyListener : public FrameTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyListener, PrintsAndConsumesEveryKeyOnlyInTheTutorial) {
    const KeyCase& c = GetParam();
    enterLevel(c.level);
    // One key goes up and the other goes down, in separate frames, so both wordings of the printed
    // line are covered.
    rt.queueKey({"a", eng::KeyPhase::up});
    rt.runFrame();
    // The back key is used because its default action can be observed: if no listener consumes it,
    // the runtime asks to exit.
    rt.queueKey({"back", eng::KeyPhase::down});
    rt.runFrame();
    EXPECT_EQ(consoleCount("'a' is up"), c.listens ? 1u : 0u);
    EXPECT_EQ(consoleCount("'back' is down"), c.listens ? 1u : 0u);
    // Unconsumed, the back key leaves the application as on a phone.
    EXPECT_EQ(rt.exitRequested(), !c.listens);
}

INSTANTIATE_TEST_SUITE_P(Styles, KeyListener, testing::Values(KeyCase{1, true}, KeyCase{2, false}));

TEST_F(FrameTest, TheTutorialsKeyListenerOutlivesItsLevel) {
    // Taken before the first level, so listeners that the runtime already holds do not count
    // against the result.
    const std::size_t before = rt.liveCounts().keyListeners;
    enterLevel(1);
    leaveScene();
    enterLevel(1);
    leaveScene();
    enterLevel(2);
    leaveScene();
    // Two visits to level 1 add one listener each and level 2 adds none, hence plus 2. The key
    // below is queued after the last level has been left, so the leftover listeners alone answer
    // it.
    EXPECT_EQ(rt.liveCounts().keyListeners, before + 2);
    rt.queueKey({"back", eng::KeyPhase::down});
    rt.runFrame();
    EXPECT_EQ(consoleCount("'back' is down"), 2u) << "each build's listener prints its own line";
    EXPECT_FALSE(rt.exitRequested()) << "and consumes the key";
}

// ---- levels without a style ----

class NoStyle : public FrameTest, public testing::WithParamInterface<int> {};

TEST_P(NoStyle, PrintsOneLineAndGoesBackToTheMenu) {
    const std::size_t nodesBefore = rt.liveCounts().nodes;
    const std::size_t lines = consoleLines().size();
    enterLevel(GetParam());
    // The change of scene takes effect with the next frame, so right after entering the level is
    // still the current scene.
    ASSERT_EQ(rt.scenes().currentName(), "level1");
    // One line of the level's own, beside the advert service's record of its start.
    std::vector<std::string> printed(consoleLines().begin() + static_cast<std::ptrdiff_t>(lines), consoleLines().end());
    // The advert service's own line is removed from the copy, leaving the lines that the level
    // printed for the count of one.
    std::erase_if(printed, [](const std::string& line) { return line.starts_with("initAds"); });
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_FALSE(rt.physics().isRunning());
    // Zero and not a difference: a level without a style must stop before it attaches touch or
    // system listeners or starts the physics.
    EXPECT_EQ(rt.liveCounts().touchListeners, 0u);
    EXPECT_EQ(rt.liveCounts().systemListeners, 0u);
    rt.runFrame();
    EXPECT_EQ(rt.scenes().currentName(), "loadmainmenu");
    // The menu's loading scene adds its own picture; the level left only its view's removal.
    leaveScene();
    EXPECT_EQ(rt.liveCounts().nodes, nodesBefore + 1);
}

// Styles end at 19, so 20 is the first number past them, and 0 lies below the first level.
INSTANTIATE_TEST_SUITE_P(Levels, NoStyle, testing::Values(20, 24, 0, 25));

// ---- leaving a level ----

enum class Moment { midDrag, midFlight, midSwipe, paused };

// One way of leaving: which level is played and what is under way when the scene goes.
struct LeaveCase {
    const char* name;
    int level;
    Moment moment;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class Leaving : public FrameTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, LeavesNothingRunningButTheKeyListener) {
    const LeaveCase& c = GetParam();
    // Counted before the level exists, so the comparisons below need no knowledge of what the
    // runtime keeps for itself.
    const eng::LiveCounts before = rt.liveCounts();
    enterLevelArmed(c.level);
    switch (c.moment) {
        case Moment::midDrag:
            // The touch starts on the resting projectile at (210, 518) and pulls it 90 left and 42
            // down. No ended phase follows, so the level is left while the finger is still down.
            touch(TouchPhase::began, 210, 518);
            touch(TouchPhase::moved, 120, 560);
            break;
        case Moment::midFlight:
            touch(TouchPhase::began, 210, 518);
            touch(TouchPhase::moved, 120, 560);
            touch(TouchPhase::ended, 120, 560);
            // Long enough for the released shot to be moving, but not for it to have ended.
            runMs(300);
            break;
        case Moment::midSwipe:
            // A swipe of 400 to the left, away from the projectile. After three frames the camera
            // is still on its way, so its movement has to be cancelled by leaving.
            touch(TouchPhase::began, 700, 300);
            touch(TouchPhase::ended, 300, 300);
            frames(3);
            break;
        case Moment::paused:
            touch(TouchPhase::began, 210, 518);
            touch(TouchPhase::moved, 120, 560);
            // Suspending and resuming with the finger down leaves the level paused in the middle
            // of a pull.
            rt.queueSystem(eng::SystemEventType::applicationSuspend);
            rt.runFrame();
            rt.queueSystem(eng::SystemEventType::applicationResume);
            rt.runFrame();
            break;
    }
    leaveScene();
    ASSERT_EQ(rt.scenes().currentName(), emptySceneName);
    // Taken after leaving, so lines printed by the departure itself do not count. The five seconds
    // that follow give any forgotten timer or tween time to fire and be noticed.
    const std::size_t lines = consoleLines().size();
    rt.audio().clearRecord();
    runMs(5000);

    const eng::LiveCounts after = rt.liveCounts();
    EXPECT_EQ(after.timers, 0u);
    EXPECT_EQ(after.tweens, 0u);
    EXPECT_EQ(after.frameListeners, before.frameListeners);
    EXPECT_EQ(after.touchListeners, before.touchListeners);
    EXPECT_EQ(after.systemListeners, before.systemListeners);
    // Level 1's key listener outlasts its scene, so that one count is expected to grow by one.
    // Other levels must return to the old number.
    EXPECT_EQ(after.keyListeners, before.keyListeners + (c.level == 1 ? 1 : 0));
    EXPECT_EQ(after.bodies, 0u);
    EXPECT_EQ(after.nodes, before.nodes + 1) << "only the empty scene's group is new";
    EXPECT_FALSE(rt.physics().isRunning());
    // The drags take touch 1 and do not end it, so leaving has to give the focus back. Otherwise
    // later touches would still go to an object of the old level.
    EXPECT_FALSE(rt.hasFocus(1));
    EXPECT_EQ(consoleLines().size(), lines) << "nothing of the level fires after it is gone";
    EXPECT_TRUE(plays().empty());
    // This pointer lives in the application's state and not in the level object, so it does not
    // vanish with the level and has to be cleared on the way out.
    EXPECT_FALSE(app->level.shadeRect);
}

INSTANTIATE_TEST_SUITE_P(Moments, Leaving,
                         testing::Values(LeaveCase{"MidDragStory1", 1, Moment::midDrag},
                                         LeaveCase{"MidFlightStory1", 1, Moment::midFlight},
                                         LeaveCase{"MidSwipeStory1", 1, Moment::midSwipe},
                                         LeaveCase{"MidDragStory2", 2, Moment::midDrag},
                                         LeaveCase{"MidFlightStory9", 9, Moment::midFlight},
                                         LeaveCase{"PausedMidDragStory2", 2, Moment::paused}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, CleanStopsEveryThingItAcquired) {
    enterLevelArmed(2);
    level::Level1& l = lvl();
    // These are copies of the owning pointers. They keep the groups alive past the level, so
    // removed() can still be asked after leaveScene, when the reference l is no longer used.
    auto hud = l.hudGroup;
    auto trail = l.trailGroup;
    auto pieces = l.piecesGroup;
    auto world = l.worldGroup;
    const std::size_t stops = rt.audio().stopAllCount();
    leaveScene();
    EXPECT_TRUE(hud->removed());
    EXPECT_TRUE(trail->removed());
    EXPECT_TRUE(pieces->removed());
    EXPECT_TRUE(world->removed());
    // Counted as a difference, because stopAll may have been called before: leaving must stop the
    // sounds exactly once.
    EXPECT_EQ(rt.audio().stopAllCount(), stops + 1);
}

// ---- the whole road ----

// The content centre of the first node on the stage for which `pred` holds.
eng::Vec2 centreOf(LevelHarness& h, const std::function<bool(const eng::DisplayObject&)>& pred) {
    auto nodes = h.findOnStage(pred);
    // With no match the point lies far off the screen, so the tap that follows hits nothing and
    // the test fails at its next wait for a scene instead of reading an empty list.
    if (nodes.empty()) return {-10000, -10000};
    // The middle of the bounds works whatever the node's anchor is: a box from 100 to 300 gives
    // 200.
    const eng::Box b = nodes.front()->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

TEST_F(FrameTest, FromTheGridLevelOnePlaysASwipeAndAFollowedShot) {
    leaveScene();
    rt.scenes().gotoScene("loadmainmenu");
    ASSERT_TRUE(runUntilTrue([this] { return rt.scenes().currentName() == "mainmenu"; }, 3000));
    runMs(500);
    const eng::Vec2 play = centreOf(*this, [](const eng::DisplayObject& d) {
        // The search visits nodes of other kinds too. For those the cast gives null, and the test
        // of b keeps them from being read as buttons.
        auto* b = dynamic_cast<const eng::Button*>(&d);
        return b && b->id() == "PlayButton" && d.isShownInTree();
    });
    touch(TouchPhase::began, play.x, play.y);
    touch(TouchPhase::ended, play.x, play.y);
    runMs(1000);
    const eng::Vec2 egg = centreOf(*this, [](const eng::DisplayObject& d) {
        // A level's egg is recognised as a visible group with a tap listener and a direct child
        // text of exactly "1". The exact comparison keeps "10" to "19" from matching.
        if (!d.tapListener() || d.kind() != eng::NodeKind::group || !d.isShownInTree()) return false;
        for (const auto& c : static_cast<const eng::Group&>(d).children())
            if (c->kind() == eng::NodeKind::text && static_cast<const eng::Text&>(*c).text() == "1") return true;
        return false;
    });
    touch(TouchPhase::began, egg.x, egg.y);
    touch(TouchPhase::ended, egg.x, egg.y);
    ASSERT_TRUE(runUntilTrue([this] { return rt.scenes().currentName() == "level1"; }, 5000));
    EXPECT_EQ(app->game.style, "story1");
    // Both conditions are needed: the shot must be ready and the camera's pan must have reached x
    // 0, or the first swipe could be ignored.
    ASSERT_TRUE(runUntilTrue([this] { return lvl().shotArmed && lvl().worldGroup->x() == 0; }, 3000));

    // Over to the structure and back.
    drag(900, 300, 400, 300, 5);
    // Swiping is locked while the camera travels, so the return of canSwipe marks its arrival. The
    // position is read after that.
    ASSERT_TRUE(runUntilTrue([this] { return lvl().canSwipe; }, 500));
    EXPECT_EQ(lvl().cameraSide, level::CameraSide::right);
    // A swipe comes to rest at -760, not at the -768 where the level opens.
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), -760);
    drag(100, 300, 600, 300, 5);
    ASSERT_TRUE(runUntilTrue([this] { return lvl().canSwipe; }, 500));
    EXPECT_EQ(lvl().cameraSide, level::CameraSide::left);
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), 0);

    // A pulled shot that the camera follows.
    drag(210, 518, 120, 560, 5);
    EXPECT_EQ(projectileBody()->type(), eng::BodyType::dynamicBody);
    // The camera's offset is 290 minus the projectile's x, so at x 340 the world stands at -50 and
    // the projectile stays at content x 290. Waiting for 330 makes sure following has begun, and
    // one more frame lets the camera catch up.
    ASSERT_TRUE(runUntilTrue([this] { return lvl().projectile->x() > 330; }, 1000));
    rt.runFrame();
    EXPECT_DOUBLE_EQ(lvl().worldGroup->x(), 290 - lvl().projectile->x());
    ASSERT_TRUE(runUntilTrue([this] { return lvl().projectileIsHit; }, 3000)) << "the shot ends";
    EXPECT_EQ(lvl().movesLeft, 3);
}

// ---- pictures ----

// What the player sees of the ground, in colours of the placeholder art: each tile's earth runs
// from (0.58, 0.38, 0.2) at its 36th pixel row to (0.34, 0.2, 0.1) at its foot, row 188, and its
// grass from (0.5, 0.82, 0.3) at row 20 to (0.25, 0.55, 0.16) at row 56. A tile's top row lies at
// world y 640, so world y 725 shows earth (128, 82, 43), world y 686 grass (81, 159, 51) and
// world y 684 grass (85, 163, 53). The probes sit where the art has no stone or bone.
TEST_F(FrameTest, ScreenshotsShowTheGroundOnBothSides) {
    const std::filesystem::path dir = shot_test::shotsDir(docs());
    // Earth at world y 725 is pixel row 85, which is 49 of the 152 rows down its gradient: red is
    // 0.58 - 0.24 * 0.322 = 0.503, or 128 of 255. Grass at y 686 is row 46, 26 of 36 rows down,
    // which gives red 81.
    const shot_test::Colour earth{128, 82, 43}, grass{81, 159, 51}, upperGrass{85, 163, 53};
    // A probe of world point (x, y), wherever the camera shows it.
    auto ground = [this](const char* what, double x, double y, shot_test::Colour want) {
        // The conversion uses the camera's position at the moment of the call, so build a probe
        // after the camera has settled and before it moves again.
        const eng::Vec2 at = worldToContent(x, y);
        return shot_test::Probe{what, at.x, at.y, want};
    };

    enterLevelArmed(1);
    runMs(300);
    ASSERT_TRUE(screenshot(dir / "level1-at-rest.png"));
    shot_test::expectShows(dir / "level1-at-rest.png",
                           {ground("first tile's earth", 330, 725, earth), ground("first tile's grass", 330, 686, grass),
                            ground("second tile's earth", 900, 725, earth)});

    touch(TouchPhase::began, 900, 300);
    touch(TouchPhase::moved, 500, 300);
    touch(TouchPhase::ended, 400, 300);
    // Gives the swipe time to finish, so the picture and the probes computed after it see the same
    // camera position.
    runMs(400);
    ASSERT_EQ(lvl().cameraSide, level::CameraSide::right);
    ASSERT_TRUE(screenshot(dir / "level1-structure-side.png"));
    // Zoomed to 1.1, the bottom of the screen shows the grass of the second and third tiles.
    shot_test::expectShows(dir / "level1-structure-side.png", {ground("second tile's grass", 900, 684, upperGrass),
                                                               ground("third tile's grass", 1600, 684, upperGrass)});

    leaveScene();
    enterLevelArmed(9);
    ASSERT_TRUE(screenshot(dir / "level9-at-rest.png"));
    shot_test::expectShows(dir / "level9-at-rest.png",
                           {ground("first tile's earth", 330, 725, earth), ground("second tile's grass", 900, 686, grass)});
}

}  // namespace
}  // namespace leveltest
