// The road from start-up to the level: the loading scenes, the title screen and its grid, driven
// on the virtual clock.
#include <gtest/gtest.h>

#include "app/player_profile.h"
#include "app/shell_fixture.h"
#include "engine/platform_services.h"
#include "engine/screenshot_probe.h"
#include "scenes/mainmenu.h"

namespace {

using shell_test::Game;

constexpr double playX = 512, playY = 410;    // the Play button once it has dropped
constexpr double closeX = 989, closeY = 695;  // the grid's close button
// Where level n's egg stands on the open grid (scale 2).
double eggX(int n) { return 512 - 450 + 160 * ((n - 1) % 7); }
double eggY(int n) { return 384 - 210 + 200 * ((n - 1) / 7); }

scenes::MainMenu& menu(Game& g) {
    auto* m = dynamic_cast<scenes::MainMenu*>(g.rt->scenes().current());
    EXPECT_NE(m, nullptr);
    return *m;
}

// The image of `file` placed directly on the stage, if any.
std::shared_ptr<eng::Image> stageImage(Game& g, const std::string& file) {
    for (const auto& node : g.rt->display().stage()->children())
        if (auto image = std::dynamic_pointer_cast<eng::Image>(node); image && image->file() == file) return image;
    return nullptr;
}

std::string imageFile(const eng::NodePtr& node) {
    auto image = std::dynamic_pointer_cast<eng::Image>(node);
    return image ? image->file() : "";
}

const eng::PlayRecord* lastPlay(Game& g, const std::string& file) {
    const eng::PlayRecord* found = nullptr;
    for (const auto& p : g.rt->audio().plays())
        if (p.file == file) found = &p;
    return found;
}

// Starts the game and waits on the title screen until the Play button has dropped into place.
void startOnTitleScreen(Game& g) {
    g.app->start();
    g.runUntil(1700);
    ASSERT_EQ(g.scene(), "mainmenu");
}

TEST(StartUp, PlaysTheMusicAndShowsTheLoadingPictureForOneSecond) {
    Game g;
    g.app->start();
    EXPECT_TRUE(shell_test::readFile(g.playerFile()).has_value()) << "first launch writes the default profile";
    EXPECT_EQ(g.rt->platform().statusBarHides(), 1);
    const eng::PlayRecord* music = lastPlay(g, "rainsound.ogg");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->stream);
    EXPECT_EQ(music->channel, 1);
    EXPECT_EQ(music->loops, -1);
    EXPECT_EQ(music->fadeInMs, 5000);

    g.rt->runFrame();
    EXPECT_EQ(g.scene(), "loadmainmenu");
    auto picture = stageImage(g, "loading.png");
    ASSERT_NE(picture, nullptr);
    eng::Box box = picture->contentBounds();
    EXPECT_DOUBLE_EQ(box.xMin, -200);
    EXPECT_DOUBLE_EQ(box.xMax, 1224);
    EXPECT_DOUBLE_EQ(box.yMax - box.yMin, 768);
    ASSERT_EQ(g.rt->platform().adInits().size(), 1u);
    EXPECT_EQ(g.rt->platform().adInits()[0].provider, "admob");

    g.runBefore(1000);
    EXPECT_EQ(g.scene(), "loadmainmenu");
    g.runUntil(1000);
    EXPECT_EQ(g.scene(), "mainmenu");
    EXPECT_TRUE(picture->removed());
    const auto& ads = g.rt->platform().adShows();
    ASSERT_EQ(ads.size(), 2u) << "one as the loading scene hands over, one as the title screen is built";
    for (const auto& ad : ads) EXPECT_EQ(ad.format, "interstitial");
    EXPECT_EQ(g.rt->platform().adInits().size(), 2u);
    EXPECT_EQ(g.plays("rainsound.ogg"), 2u) << "the title screen asks for the music again";

    g.runUntil(1500);
    const eng::PlayRecord* start = lastPlay(g, "start.ogg");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->atMs, 1500);
    EXPECT_EQ(start->channel, 1);
}

TEST(TitleScreen, CloudsWrapAndLeavingStopsTheCloudsTheBobbingAndTheAudio) {
    Game g;
    g.app->start();
    g.runUntil(1000);
    ASSERT_EQ(g.scene(), "mainmenu");
    scenes::MainMenu& m = menu(g);
    g.frames(231);
    EXPECT_DOUBLE_EQ(m.clouds[0]->x(), 240 - 4.5 * 231);
    g.frames(1);
    EXPECT_DOUBLE_EQ(m.clouds[0]->x(), 3312) << "the first cloud wraps after 232 frames";
    EXPECT_DOUBLE_EQ(m.clouds[1]->x(), 1264 - 4.5 * 232);
    EXPECT_GE(m.rightCharacter->y(), 483);
    EXPECT_LE(m.rightCharacter->y(), 493);
    EXPECT_DOUBLE_EQ(m.rightCharacter->y(), m.leftCharacter->y()) << "both characters bob in step";

    eng::ListenerHandle clouds = m.scrollCloudsListener;
    eng::TweenHandle bob1 = m.ghost1Tween, bob2 = m.ghost2Tween;
    EXPECT_TRUE(clouds.pending());
    EXPECT_TRUE(bob1.pending());
    std::size_t stops = g.rt->audio().stopAllCount();
    g.tap(playX, playY);
    g.runFor(700);
    g.tap(eggX(1), eggY(1));
    ASSERT_EQ(g.scene(), "storylevel");
    EXPECT_FALSE(clouds.pending());
    EXPECT_FALSE(bob1.pending());
    EXPECT_FALSE(bob2.pending());
    EXPECT_EQ(g.rt->audio().stopAllCount(), stops + 1);
    EXPECT_FALSE(g.rt->audio().isPlayingStream());
    // What is left is the splash's own work: its growth and its four timers.
    eng::LiveCounts live = g.rt->liveCounts();
    EXPECT_EQ(live.frameListeners, 0u);
    EXPECT_EQ(live.tweens, 1u);
    EXPECT_EQ(live.timers, 4u);
}

TEST(LevelGrid, OpensOnTheClockIgnoresEarlyTapsAndClosesAndReopens) {
    Game g;
    startOnTitleScreen(g);
    scenes::MainMenu& m = menu(g);
    std::size_t taps = g.plays("tapsound.ogg");

    g.tap(playX, playY);
    const int64_t opened = g.rt->now();
    ASSERT_TRUE(m.levelGridOpen);
    EXPECT_EQ(g.plays("tapsound.ogg"), taps + 1);
    ASSERT_TRUE(m.Button);
    ASSERT_EQ(m.Button->numChildren(), 21u);
    // The default profile opens level 1 only, without a star.
    auto level1 = std::static_pointer_cast<eng::Group>(m.Button->child(0));
    ASSERT_EQ(level1->numChildren(), 3u);
    EXPECT_TRUE(imageFile(level1->child(0)).starts_with("level_egg_"));
    EXPECT_NE(imageFile(level1->child(0)), "level_egg_locked.png");
    EXPECT_EQ(std::dynamic_pointer_cast<eng::Text>(level1->child(1))->text(), "1");
    EXPECT_EQ(imageFile(level1->child(2)), "star_0.png");
    for (int n = 2; n <= 21; ++n) {
        auto group = std::static_pointer_cast<eng::Group>(m.Button->child(static_cast<std::size_t>(n - 1)));
        ASSERT_EQ(group->numChildren(), 1u);
        EXPECT_EQ(imageFile(group->child(0)), "level_egg_locked.png") << n;
    }

    // Nothing can be chosen before 401 ms, nor closed before 201 ms.
    g.tap(eggX(1), eggY(1));
    g.tap(closeX, closeY);
    EXPECT_FALSE(g.rt->console().contains("going to level"));
    EXPECT_TRUE(m.levelGridOpen);
    EXPECT_FALSE(m.closeButton->isVisible());
    g.runUntil(opened + 201);
    EXPECT_TRUE(m.closeButton->isVisible());
    EXPECT_FALSE(m.Button->isVisible());

    // A second Play release while the grid is open does nothing.
    eng::GroupPtr grid = m.Button;
    std::size_t children = m.group->numChildren();
    taps = g.plays("tapsound.ogg");
    g.tap(playX, playY);
    EXPECT_EQ(g.plays("tapsound.ogg"), taps);
    EXPECT_EQ(m.Button, grid);
    EXPECT_EQ(m.group->numChildren(), children);

    g.runUntil(opened + 401);
    EXPECT_TRUE(m.Button->isVisible());
    // It grows from 0.5 to 2 in 200 ms with quadratic ease-in: 0.5 + 1.5 p^2 at a fraction p.
    const int64_t shown = g.rt->now();
    EXPECT_DOUBLE_EQ(m.Button->xScale(), 0.5);
    g.runUntil(shown + 100);
    const double p = static_cast<double>(g.rt->now() - shown) / 200;
    ASSERT_GT(p, 0.4);
    ASSERT_LT(p, 0.6);
    EXPECT_NEAR(m.Button->xScale(), 0.5 + 1.5 * p * p, 1e-9);
    EXPECT_NEAR(m.Button->yScale(), 0.5 + 1.5 * p * p, 1e-9);
    g.runUntil(shown + 200);
    EXPECT_DOUBLE_EQ(m.Button->xScale(), 2);
    g.tap(eggX(2), eggY(2));  // a locked egg
    EXPECT_FALSE(g.rt->console().contains("going to level"));
    EXPECT_EQ(g.scene(), "mainmenu");

    // Close: the grid, the blur and the close button go, and the level's pause shade is forgotten.
    g.app->level.shadeRect = g.rt->display().newRect(0, 0, 10, 10);
    std::shared_ptr<eng::Image> blur = m.blur;
    g.tap(closeX, closeY);
    EXPECT_FALSE(m.levelGridOpen);
    EXPECT_EQ(m.Button, nullptr);
    EXPECT_EQ(m.closeButton, nullptr);
    EXPECT_TRUE(blur->removed());
    EXPECT_TRUE(grid->removed());
    EXPECT_EQ(g.app->level.shadeRect, nullptr);
    EXPECT_TRUE(m.playButton->isActive);

    // Closed between 201 and 401 ms: that grid never shows; the next shows 401 ms after its own opening.
    g.tap(playX, playY);
    const int64_t first = g.rt->now();
    eng::GroupPtr early = m.Button;
    g.runUntil(first + 250);
    g.tap(closeX, closeY);
    ASSERT_FALSE(m.levelGridOpen);
    g.tap(playX, playY);
    const int64_t second = g.rt->now();
    g.runUntil(first + 420);
    EXPECT_FALSE(early->isVisible());
    EXPECT_FALSE(m.Button->isVisible());
    g.runUntil(second + 401);
    EXPECT_TRUE(m.Button->isVisible());
}

TEST(LevelGrid, Level1LeadsThroughTheSplashToTheLevelAfter3000Ms) {
    Game g;
    startOnTitleScreen(g);
    // The same profile in other bytes, to see that choosing a level does not rewrite the file.
    std::string stored = app::profileToJson(app::Player{}).dump(2);
    shell_test::writeFile(g.playerFile(), stored);
    g.tap(playX, playY);
    g.runFor(700);
    g.tap(eggX(1), eggY(1));
    const int64_t chosen = g.rt->now();
    EXPECT_EQ(g.scene(), "storylevel");
    EXPECT_EQ(g.app->player.currentLevel, 1);
    EXPECT_EQ(g.rt->console().count("going to level \t1"), 1u);

    auto splash = stageImage(g, "brakel.png");
    ASSERT_NE(splash, nullptr);
    g.runUntil(chosen + 1000);
    EXPECT_DOUBLE_EQ(splash->xScale(), 1);
    EXPECT_DOUBLE_EQ(splash->yScale(), 0.9);
    const eng::PlayRecord* slide = lastPlay(g, "slide.ogg");
    ASSERT_NE(slide, nullptr);
    EXPECT_FALSE(slide->channel.has_value()) << "any free channel";

    g.runBefore(chosen + 3000);
    EXPECT_EQ(g.scene(), "storylevel");
    g.runUntil(chosen + 3000);
    EXPECT_EQ(g.scene(), "level1");
    EXPECT_TRUE(splash->removed());
    EXPECT_EQ(shell_test::readFile(g.playerFile()), stored);
}

TEST(LevelGrid, AnUnlockedLevel5LeadsThroughLoadLevel1After100Ms) {
    app::Player player;
    player.record(1)->highScore = -50;             // star image clamped to star_0
    player.record(2)->highScore = 1000000000000;   // ... and to star_3
    player.record(4)->highScore = 100001;          // opens levels 4 and 5
    std::string stored = app::profileToJson(player).dump();
    Game g;
    shell_test::writeFile(g.playerFile(), stored);
    startOnTitleScreen(g);
    scenes::MainMenu& m = menu(g);
    g.tap(playX, playY);
    g.runFor(700);

    const char* stars[] = {"star_0.png", "star_3.png", "star_0.png", "star_1.png", "star_0.png"};
    for (int n = 1; n <= 21; ++n) {
        auto group = std::static_pointer_cast<eng::Group>(m.Button->child(static_cast<std::size_t>(n - 1)));
        if (n <= 5) {
            ASSERT_EQ(group->numChildren(), 3u) << n;
            EXPECT_EQ(imageFile(group->child(2)), stars[n - 1]) << n;
        } else {
            EXPECT_EQ(group->numChildren(), 1u) << n;
        }
    }

    g.tap(eggX(6), eggY(6));  // locked
    EXPECT_EQ(g.scene(), "mainmenu");
    g.tap(eggX(5), eggY(5));
    const int64_t chosen = g.rt->now();
    EXPECT_EQ(g.scene(), "loadlevel1");
    EXPECT_EQ(g.app->player.currentLevel, 5);
    EXPECT_EQ(g.rt->console().count("going to level \t5"), 1u);
    auto picture = stageImage(g, "loading.png");
    ASSERT_NE(picture, nullptr);
    g.runBefore(chosen + 100);
    EXPECT_EQ(g.scene(), "loadlevel1");
    g.runUntil(chosen + 100);
    EXPECT_EQ(g.scene(), "level1");
    EXPECT_TRUE(picture->removed());
    EXPECT_EQ(shell_test::readFile(g.playerFile()), stored);
}

TEST(TitleScreen, RateAndPromotionButtonsOpenTheirStorePages) {
    Game g;
    startOnTitleScreen(g);
    g.tap(512 + 540, 610);
    g.tap(512 - 180, 710);
    g.tap(512 + 200, 710);
    std::vector<std::string> expected = {BVT_RATE_STORE_ADDRESS, BVT_QUILLO_STORE_ADDRESS, BVT_FENNIK_STORE_ADDRESS};
    EXPECT_EQ(g.rt->platform().openedURLs(), expected);
    const eng::PlayRecord* tap = lastPlay(g, "tapsound.ogg");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->channel, 1);
}

// What the player sees of the loading screen, the title screen and the open grid, in colours of
// the placeholder art. The loading picture runs from (0.07, 0.08, 0.22) at its top to
// (0.2, 0.14, 0.38) at its foot, 768 rows lower. A button's face is its colour in a vertical
// gradient from 1.25 to 0.8 times it: halfway down, (78, 196, 65) for Play's green (0.3, 0.75,
// 0.25) and (217, 65, 52) for Close's red (0.88, 0.25, 0.2). A locked egg's shell is grey
// (0.62, 0.62, 0.65) in a gradient from 1.15 to 0.75 times it, (156, 156, 164) at frame row 30,
// and its padlock gold (1, 0.82, 0.18).
TEST(Screenshots, LoadingTitleAndGridShowTheirArt) {
    using shot_test::Placed, shot_test::Probe;
    Game g;
    const shell_test::fs::path dir = shot_test::shotsDir(g.docs);
    shell_test::fs::create_directories(dir);
    // Play: 150 pixels at scale 1.8; Close: 44 pixels at scale 2.5; eggs: 70 pixels at scale 2.
    const Placed play{playX, playY, 270, 270, 100, 100}, close{closeX, closeY, 110, 110, 100, 100};
    const Placed egg2{eggX(2), eggY(2), 140, 140, 70, 70}, egg21{eggX(21), eggY(21), 140, 140, 70, 70};
    const shot_test::Colour shell{156, 156, 164}, padlock{255, 209, 46};

    g.app->start();
    g.runUntil(500);
    ASSERT_TRUE(g.rt->screenshot(dir / "loading.png"));
    shot_test::expectShows(dir / "loading.png", {Probe{"loading picture", 100, 100, {22, 22, 61}},
                                                 Probe{"loading picture in the margin", -150, 700, {48, 34, 93}}});

    g.runUntil(3500);
    ASSERT_TRUE(g.rt->screenshot(dir / "title.png"));
    shot_test::expectShows(dir / "title.png", {play.probe("Play button face", 20, 50, {78, 196, 65}),
                                               play.probe("Play button's arrow", 50, 50, {255, 255, 255})});

    g.tap(playX, playY);
    g.runFor(700);
    ASSERT_TRUE(g.rt->screenshot(dir / "grid.png"));
    shot_test::expectShows(dir / "grid.png", {egg2.probe("level 2's locked egg", 50, 30, shell),
                                              egg2.probe("level 2's padlock", 29, 50, padlock),
                                              egg21.probe("level 21's locked egg", 50, 30, shell),
                                              egg21.probe("level 21's padlock", 29, 50, padlock),
                                              close.probe("Close button face", 20, 50, {217, 65, 52})});
}

}  // namespace
