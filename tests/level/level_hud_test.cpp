// HUD, pause and suspend: the HUD's layout, pause and resume with the shade, the quit alert,
// the pause on an application suspend in each state, and the notification on exit.
#include <filesystem>
#include <string>

#include "engine/alerts.h"
#include "engine/platform_services.h"
#include "engine/screenshot_probe.h"
#include "level_fixture.h"

namespace leveltest {
namespace {

using level::Level1;

// Drives a level through taps, touches and queued system events, then compares the HUD, the
// physics state, the sounds and the app-wide shade with what each step should leave. HudTest
// bundles the input helpers with two checks that most of the pause tests share: expectPaused for
// the state as a whole and expectShade for the geometry, which differs between a tapped pause and
// a suspend. The shade hangs in hudGroup but is reached through app->level, so it can be looked up
// after the level is left. Tests that enter several levels call leaveScene between them.
constexpr int plainLevel = 2;

class HudTest : public LevelTest {
public:
    Level1& l() { return lvl(); }
    void pressPause() { tapNode(*this, *l().pauseButton); }
    void pressPauseMenu() { tapNode(*this, *l().pauseMenuButton); }
    // Queues the event and runs one frame to have it handled, so a test can check the effect on
    // the very next line.
    void system(eng::SystemEventType type) {
        rt.queueSystem(type);
        rt.runFrame();
    }
    // Reads the shade from app->level, not from the level object. The cast gives null both for an
    // empty pointer and for a node that is not a rectangle, and expectPaused(false) relies on that
    // null.
    const eng::RectShape* shade() const {
        return dynamic_cast<const eng::RectShape*>(app->level.shadeRect.get());
    }
    // The parent check fixes the coordinate space: x and y are places in hudGroup. A failed
    // ASSERT_TRUE leaves just this helper, not the calling test, and it keeps the lines below from
    // using a null pointer.
    void expectShade(double x, double y, double w, double h) {
        const eng::RectShape* s = shade();
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->removed());
        EXPECT_EQ(s->parent(), l().hudGroup.get());
        EXPECT_EQ(s->x(), x);
        EXPECT_EQ(s->y(), y);
        EXPECT_EQ(s->rectWidth(), w);
        EXPECT_EQ(s->rectHeight(), h);
        EXPECT_DOUBLE_EQ(s->alpha(), 0.5);
        EXPECT_EQ(s->fill().r + s->fill().g + s->fill().b, 0);
    }
    // Play, physics, the menu button and the shade must change together, so one flag gives the
    // expected value of them all. A pause that stopped the world but left isPlaying true would
    // fail here.
    void expectPaused(bool paused) {
        EXPECT_EQ(l().isPlaying, !paused);
        EXPECT_EQ(rt.physics().isPaused(), paused);
        EXPECT_EQ(l().pauseMenuButton->isVisible(), paused);
        EXPECT_EQ(l().pauseMenuButton->isActive, paused);
        EXPECT_EQ(shade() != nullptr, paused);
        if (paused) {
            // The pause button in front of everything, the menu button just behind it.
            const auto& kids = l().hudGroup->children();
            EXPECT_EQ(kids[kids.size() - 1], l().pauseButton);
            EXPECT_EQ(kids[kids.size() - 2], l().pauseMenuButton);
        }
    }
};

TEST_F(HudTest, HudIsBuiltInOrderAtItsPlaces) {
    enterLevel(plainLevel);
    const auto& kids = l().hudGroup->children();
    ASSERT_GE(kids.size(), 8u);
    // The icons come first among the children, so they are drawn behind the rest. Their x values
    // are 10, 65, 120 and 175, a step of 55 for pictures 50 wide.
    for (int i = 0; i < 4; ++i) {
        const auto& icon = *l().lifeIcons[i];
        EXPECT_EQ(kids[i], l().lifeIcons[i]);
        EXPECT_EQ(icon.file(), "lifeicon.png");
        EXPECT_EQ(icon.imageWidth(), 50);
        EXPECT_EQ(icon.x(), 10 + 55 * i);
        EXPECT_EQ(icon.y(), 38);
    }
    EXPECT_EQ(kids[4], l().scoreText);
    EXPECT_EQ(l().scoreText->text(), "0");
    EXPECT_EQ(l().scoreText->font(), "Helvetica-Bold");
    EXPECT_EQ(l().scoreText->fontSize(), 112);
    // The x depends on the width of the text: at scale 0.5 a centred text reaches width * 0.25 to
    // each side, and the sum puts its right edge at 1009, 15 short of 1024. A text 200 wide would
    // stand at x 959.
    EXPECT_DOUBLE_EQ(l().scoreText->x() + l().scoreText->width() * 0.5 / 2, 1009);
    EXPECT_EQ(l().scoreText->y(), 38);
    EXPECT_EQ(kids[5], l().tapHand);
    EXPECT_FALSE(l().tapHand->isVisible());
    EXPECT_EQ(l().tapHand->x(), 512);
    EXPECT_EQ(l().tapHand->y(), 128);
    EXPECT_EQ(l().tapHand->xScale(), 1.5);
    EXPECT_EQ(kids[6], l().pauseButton);
    EXPECT_EQ(l().pauseButton->id(), "PauseButton");
    // The negative x puts the button in the margin left of the content area; the menu button at
    // -80 stands there too.
    EXPECT_EQ(l().pauseButton->x(), -81);
    EXPECT_EQ(l().pauseButton->y(), 46);
    EXPECT_FALSE(l().pauseButton->isVisible());
    EXPECT_FALSE(l().pauseButton->isActive);
    EXPECT_EQ(kids[7], l().pauseMenuButton);
    EXPECT_EQ(l().pauseMenuButton->id(), "PauseMenuButton");
    EXPECT_EQ(l().pauseMenuButton->x(), -80);
    EXPECT_EQ(l().pauseMenuButton->y(), 298);
    EXPECT_FALSE(l().pauseMenuButton->isVisible());

    // The HUD stands outside the world: the camera does not move it.
    const eng::Box before = l().scoreText->contentBounds();
    l().worldGroup->setX(-500);
    l().worldGroup->setScale(1.1);
    const eng::Box after = l().scoreText->contentBounds();
    EXPECT_EQ(before.xMin, after.xMin);
    EXPECT_EQ(before.yMin, after.yMin);
}

TEST_F(HudTest, PauseResumePauseMakesANewShade) {
    // The level has to be armed first: after a plain enterLevel the pause button is still hidden
    // and inactive, as the layout test shows.
    enterLevelArmed(plainLevel);
    rt.audio().clearRecord();
    pressPause();
    expectPaused(true);
    expectShade(-80, 300, 124, 968);
    EXPECT_EQ(playsOf("tapsound.ogg"), 1u);
    // Keeping this pointer lets the test ask the old node whether it was removed after app->level
    // has dropped it, and later prove that the second pause made a different node.
    const eng::NodePtr firstShade = app->level.shadeRect;

    pressPause();
    expectPaused(false);
    EXPECT_TRUE(firstShade->removed());
    EXPECT_TRUE(l().pauseButton->isVisible());
    EXPECT_TRUE(l().pauseButton->isActive);

    pressPause();
    expectPaused(true);
    expectShade(-80, 300, 124, 968);
    EXPECT_NE(app->level.shadeRect, firstShade);
    // One sound per tap, counted since clearRecord: pause, resume, pause.
    EXPECT_EQ(playsOf("tapsound.ogg"), 3u);
}

TEST_F(HudTest, QuitAlertCancelStaysPausedYesLeavesForTheMenu) {
    enterLevelArmed(plainLevel);
    pressPause();
    pressPauseMenu();
    ASSERT_TRUE(rt.alerts().isOpen());
    EXPECT_EQ(rt.alerts().title(), "Are You Sure?");
    EXPECT_EQ(rt.alerts().buttons(), (std::vector<std::string>{"Yes", "Cancel"}));
    // Answers are numbered from 1 in the order of the buttons, so 2 is "Cancel" and 1 is "Yes".
    rt.queueAlertAnswer(2);
    rt.runFrame();
    expectPaused(true);
    expectShade(-80, 300, 124, 968);

    pressPauseMenu();
    rt.queueAlertAnswer(1);
    rt.runFrame();
    EXPECT_EQ(rt.scenes().currentName(), "loadmainmenu");
    EXPECT_FALSE(rt.physics().isRunning());  // the level's clean stopped the paused world
    EXPECT_FALSE(app->level.shadeRect);
}

// app->level outlives a single level, so a shade left over from the first one could be mistaken
// for the second one's. Leaving must remove the node, and the next pause must build a full one
// again.
TEST_F(HudTest, FirstPauseOfTheNextLevelMakesItsOwnShade) {
    enterLevelArmed(plainLevel);
    pressPause();
    const eng::NodePtr oldShade = app->level.shadeRect;
    leaveScene();
    EXPECT_TRUE(oldShade->removed());
    enterLevelArmed(plainLevel);
    pressPause();
    expectPaused(true);
    expectShade(-80, 300, 124, 968);
}

TEST_F(HudTest, SuspendWhileAimingPausesWithItsOwnShade) {
    enterLevelArmed(plainLevel);
    rt.audio().clearRecord();
    system(eng::SystemEventType::applicationSuspend);
    expectPaused(true);
    // A suspend lays a different rectangle from the button's: 768 by 320 at the origin instead of
    // 124 by 968 at (-80, 300). No button was tapped, hence no tap sound.
    expectShade(0, 0, 768, 320);
    EXPECT_EQ(playsOf("tapsound.ogg"), 0u);
    system(eng::SystemEventType::applicationResume);
    // Neither the resume event nor half a second of running ends the pause; it takes a tap on the
    // pause button.
    runMs(500);
    expectPaused(true);
    pressPause();
    expectPaused(false);
}

// Each case brings the level into a state, takes a snapshot, suspends and compares. Comparing with
// the snapshot instead of fixed values lets one body serve states that are playing and states that
// are already stopped.
TEST_F(HudTest, SuspendInAnyOtherStateChangesNothing) {
    struct Case {
        const char* state;
        // A plain function pointer, which works because the lambdas capture nothing; they get the
        // fixture as their argument. They return void, as ASSERT_ macros require.
        void (*reach)(HudTest&);
    };
    const Case cases[] = {
        {"no shot ready yet", [](HudTest& t) { t.enterLevel(plainLevel); }},
        {"flight",
         [](HudTest& t) {
             t.enterLevelArmed(plainLevel);
             t.drag(210, 518, 120, 560, 5);
             ASSERT_FALSE(t.l().pauseButton->isVisible());
         }},
        {"waiting for the tap",
         [](HudTest& t) {
             t.enterLevelArmed(plainLevel);
             launchInPlace(t);
             // Calls the collision handler directly instead of waiting for the physics to bring
             // the projectile down. awaitingTap is not expected at once, so the next line runs the
             // level until it is set.
             t.l().onProjectileCollision({eng::CollisionPhase::began, t.l().projectile, t.l().groundTile1});
             ASSERT_TRUE(t.runUntilTrue([&t] { return t.l().awaitingTap; }));
         }},
        {"paused",
         [](HudTest& t) {
             t.enterLevelArmed(plainLevel);
             t.pressPause();
         }},
        {"result",
         [](HudTest& t) {
             t.enterLevelArmed(plainLevel);
             t.l().openResult("no");
             t.frames(2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        c.reach(*this);
        const bool playing = l().isPlaying;
        const bool worldPaused = rt.physics().isPaused();
        const eng::NodePtr shadeBefore = app->level.shadeRect;
        const bool menuShown = l().pauseMenuButton->isVisible();
        // The child count catches a second shade added to the HUD even if app->level.shadeRect
        // still points to the first.
        const std::size_t hudCount = l().hudGroup->numChildren();
        system(eng::SystemEventType::applicationSuspend);
        EXPECT_EQ(l().isPlaying, playing);
        EXPECT_EQ(rt.physics().isPaused(), worldPaused);
        EXPECT_EQ(app->level.shadeRect, shadeBefore);
        EXPECT_EQ(l().pauseMenuButton->isVisible(), menuShown);
        EXPECT_EQ(l().hudGroup->numChildren(), hudCount);
        system(eng::SystemEventType::applicationResume);
        leaveScene();
    }
}

// A drag holds three things: the level's isFocus, the line in myLine and the engine's touch focus.
// Whichever way play stops, all three must be released, or the later end of the touch could still
// fire the shot.
TEST_F(HudTest, PlayStoppingDuringADragGivesTheDragUp) {
    struct Case {
        const char* how;
        void (*stop)(HudTest&);
    };
    const Case cases[] = {
        {"suspend", [](HudTest& t) { t.system(eng::SystemEventType::applicationSuspend); }},
        {"pause button", [](HudTest& t) { t.pressPause(); }},
        {"result",
         [](HudTest& t) {
             // A blow to each monster decides the level while the first finger is still dragging;
             // the tap with touch id 9 then brings the result.
             for (auto& m : monstersOf(t.l())) t.l().onMonsterPostCollision(*m, blow(5, m->image));
             tapAt(t, 950, 650, 9);  // a second finger: the decided level ends
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        enterLevelArmed(plainLevel);
        touch(eng::TouchPhase::began, 210, 518);
        touch(eng::TouchPhase::moved, 150, 540);
        ASSERT_TRUE(l().isFocus);
        ASSERT_TRUE(l().myLine);
        c.stop(*this);
        EXPECT_FALSE(l().isPlaying);
        EXPECT_FALSE(l().isFocus);
        EXPECT_FALSE(l().myLine);
        EXPECT_FALSE(rt.hasFocus(1));
        system(eng::SystemEventType::applicationResume);
        // The rest of that touch launches nothing.
        touch(eng::TouchPhase::ended, 150, 540);
        // The projectile still being on frame 1 is the sign that it was not launched.
        EXPECT_EQ(l().projectile->frame(), 1);
        leaveScene();
    }
}

TEST_F(HudTest, ExitSchedulesOneNotificationWithoutATime) {
    enterLevelArmed(plainLevel);
    system(eng::SystemEventType::applicationExit);
    const auto& scheduled = rt.platform().notifications();
    // Has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(scheduled.size(), 1u);
    const eng::Notification& n = scheduled.front().notification;
    EXPECT_EQ(n.alert, "Brakel vs Tovin !");
    EXPECT_EQ(n.badge, 1);
    EXPECT_EQ(n.sound, "alarm.caf");
    EXPECT_EQ(n.custom, (std::map<std::string, std::string>{{"msg", "bar"}}));
    EXPECT_FALSE(n.timeMs.has_value());

    // Outside a level nobody listens for the exit.
    leaveScene();
    system(eng::SystemEventType::applicationExit);
    EXPECT_EQ(rt.platform().notifications().size(), 1u);
}

// What the player sees of the pause controls, in colours of the placeholder art. A button's
// face is its colour in a vertical gradient from 1.25 to 0.8 times it; 60 % of the way down that
// is (220, 137, 30) for the pause button's orange (0.97, 0.55, 0.12) and (62, 137, 212) for the
// menu button's blue (0.25, 0.55, 0.9). Level 2's sky runs from (0.33, 0.6, 0.92) at the top of
// its picture, content y -150, to (0.8, 0.92, 1) at its horizon 820 units lower; the shade, black
// at alpha 0.5, halves it.
TEST_F(HudTest, ScreenshotsShowThePauseControlsAndTheShade) {
    using shot_test::Probe;
    // Both buttons: 44-pixel images at scale 2, so 88 content units for the 100-unit frame.
    const shot_test::Placed pause{-81, 46, 88, 88, 100, 100}, menu{-80, 298, 88, 88, 100, 100};
    // Picture pixels are turned into content units: pixel (15, 60) of the 100-unit frame lies at
    // -81 + (0.15 - 0.5) * 88 = -111.8 and 46 + (0.6 - 0.5) * 88 = 54.8.
    const Probe pauseFace = pause.probe("pause button face", 15, 60, {220, 137, 30});
    const Probe pauseBar = pause.probe("pause button's left bar", 38, 50, {255, 255, 255});
    const Probe menuFace = menu.probe("pause-menu button face", 15, 60, {62, 137, 212});
    // The same spot as menuFace, but with the sky's colour, so it fails if the hidden button is
    // drawn. At y 306.8 the sky is 456.8 / 820 = 0.557 of the way down, and red is (0.33 + 0.47 *
    // 0.557) * 255 = 151.
    const Probe menuPlaceEmpty = menu.probe("sky where the pause-menu button shows", 15, 60, {151, 198, 246});
    const Probe marginSky{"sky in the margin", -80, 200, {135, 188, 243}};
    const Probe marginSkyShaded{"shaded sky in the margin", -80, 200, {67, 94, 122}};
    // At y 130 the sky is 280 / 820 = 0.341 of the way down, about (125, 181, 242), and half of
    // that is the colour expected here.
    const Probe suspendShade{"sky under the suspend shade", 300, 130, {63, 90, 121}};
    const std::filesystem::path dir = shot_test::shotsDir(docs());

    enterLevelArmed(plainLevel);
    lvl().setScore(12345);
    runMs(700);
    ASSERT_TRUE(screenshot(dir / "hud_in_play.png"));
    shot_test::expectShows(dir / "hud_in_play.png", {pauseFace, pauseBar, marginSky, menuPlaceEmpty});

    pressPause();
    ASSERT_TRUE(screenshot(dir / "hud_paused.png"));
    shot_test::expectShows(dir / "hud_paused.png", {pauseFace, pauseBar, menuFace, marginSkyShaded});

    // A fresh level is needed, because a suspend during a pause changes nothing and the button's
    // shade would stay.
    leaveScene();
    enterLevelArmed(plainLevel);
    system(eng::SystemEventType::applicationSuspend);
    system(eng::SystemEventType::applicationResume);
    ASSERT_TRUE(screenshot(dir / "hud_suspended.png"));
    // The suspend shade covers the top left, 768 by 320 about the origin, and not the margin below.
    shot_test::expectShows(dir / "hud_suspended.png", {pauseFace, menuFace, suspendShade, marginSky});
}

}  // namespace
}  // namespace leveltest
