// The whole game played as a player would: input scripts through the headless runner's player
// on the virtual clock, asserting on what is shown and what is saved.
#include <gtest/gtest.h>

#include <string>

#include "app/player_profile.h"
#include "app/shell_fixture.h"
#include "engine/alerts.h"
#include "engine/documents.h"
#include "engine/input_script.h"
#include "engine/platform_services.h"
#include "level/level1.h"
#include "scenes/mainmenu.h"

namespace {

// Times (ms of run time) of a new player's road into level 1 and its first shot.
constexpr const char* intoLevelOne =
    "at 3000 tap 512 410\n"   // Play, once it has dropped into place
    "at 3800 tap 62 174\n";   // the egg of level 1
constexpr const char* winningShot = "at 9000 drag 210 518 150 500 300\n";  // breaks the structure

class PlayThrough : public ::testing::Test {
protected:
    shell_test::Game g;
    std::unique_ptr<eng::ScriptPlayer> player;
    int64_t runMs = 0;  // run time, as the headless runner counts it

    void SetUp() override { g.app->start(); }
    void script(const std::string& text) {
        auto parsed = eng::parseScript(text);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        player = std::make_unique<eng::ScriptPlayer>(parsed.events);
    }
    // Runs frames like the runner until run time `ms`.
    void runTo(int64_t ms) {
        while (runMs < ms) {
            if (player) player->feed(*g.rt, runMs);
            g.rt->runFrame();
            ++frames_;
            runMs = frames_ * 1000 / 60;
        }
    }
    level::Level1* level() { return dynamic_cast<level::Level1*>(g.rt->scenes().current()); }
    scenes::MainMenu* menu() { return dynamic_cast<scenes::MainMenu*>(g.rt->scenes().current()); }
    app::Player savedProfile() {
        eng::Documents docs(g.docs);
        auto text = docs.readText("player");
        EXPECT_TRUE(text);
        auto p = app::profileFromJson(*eng::parseJson(text.value_or("{}")));
        EXPECT_TRUE(p);
        return p.value_or(app::Player{});
    }
    std::string bestScoreFile() { return eng::Documents(g.docs).readText("level1.data").value_or("<none>"); }
    int openEggs() {
        int n = 0;
        for (const auto& egg : menu()->Button->children()) n += static_cast<bool>(egg->tapListener());
        return n;
    }

private:
    int64_t frames_ = 0;
};

TEST_F(PlayThrough, ANewPlayerGoesFromTheLoadingScreenToLevelOne) {
    EXPECT_TRUE(std::filesystem::exists(g.playerFile()));  // the default profile is written at start-up
    script(intoLevelOne);
    runTo(500);
    EXPECT_EQ(g.scene(), "loadmainmenu");
    runTo(2000);
    EXPECT_EQ(g.scene(), "mainmenu");
    EXPECT_GE(g.plays("rainsound.ogg"), 2u);  // start-up and the title screen ask for the music
    runTo(3700);
    ASSERT_TRUE(menu() && menu()->levelGridOpen);
    EXPECT_EQ(openEggs(), 1);  // only level 1 is open for a new player
    runTo(4700);
    EXPECT_EQ(g.scene(), "storylevel");
    runTo(7800);
    EXPECT_EQ(g.scene(), "level1");
    EXPECT_EQ(g.app->game.style, "story1");
    EXPECT_EQ(level()->movesLeft, 4);
}

TEST_F(PlayThrough, WinningLevelOneSavesItAndOpensLevelTwo) {
    script(std::string(intoLevelOne) + winningShot +
           "at 12800 tap 600 300\n"    // tap to continue: the level is decided
           "at 17000 tap 671 445\n"    // Restart, once faded in
           "at 23000 drag 210 518 150 500 300\n"
           "at 26800 tap 600 300\n"
           "at 31000 tap 843 445\n");  // Next
    runTo(13000);
    ASSERT_TRUE(level());
    EXPECT_TRUE(level()->resultShown);
    EXPECT_EQ(level()->monstersLeft, 0);
    app::Player saved = savedProfile();
    EXPECT_EQ(saved.levels[0].attempts, 1);
    EXPECT_EQ(saved.levels[0].highScore, level()->levelScore);
    EXPECT_GE(saved.levels[0].highScore, 100000);
    EXPECT_EQ(saved.currentLevel, 1);         // the file holds the level just won
    EXPECT_EQ(g.app->player.currentLevel, 2);  // memory has moved on
    EXPECT_EQ(bestScoreFile(), std::to_string(level()->levelScore));

    runTo(18000);  // Restart replays level 1
    ASSERT_TRUE(level());
    EXPECT_EQ(g.app->game.level, 1);
    EXPECT_FALSE(level()->resultShown);
    runTo(27000);
    EXPECT_EQ(savedProfile().levels[0].attempts, 2);
    runTo(32000);  // Next plays level 2
    ASSERT_TRUE(level());
    EXPECT_EQ(g.app->game.style, "story2");
    EXPECT_EQ(g.app->game.level, 2);
}

TEST_F(PlayThrough, FourMissesLoseWithoutTouchingTheProfile) {
    // Shots pulled forwards fly backwards out of the world: four misses.
    std::string text = intoLevelOne;
    for (int shot = 0; shot < 4; ++shot)
        text += "at " + std::to_string(9000 + shot * 2500) + " drag 210 518 400 600 200\n";
    script(text);
    eng::Documents(g.docs).writeText("level1.data", "900");
    const std::string before = *eng::Documents(g.docs).readText("player");
    runTo(20000);
    ASSERT_TRUE(level());
    EXPECT_TRUE(level()->resultShown);
    EXPECT_EQ(level()->movesLeft, 0);
    EXPECT_EQ(*eng::Documents(g.docs).readText("player"), before);
    EXPECT_EQ(bestScoreFile(), "900");  // a loss at 0 does not beat 900
}

TEST_F(PlayThrough, PauseAndQuitThroughTheAlert) {
    script(std::string(intoLevelOne) +
           "at 9000 tap -81 46\n"     // the pause button in the left margin
           "at 9500 tap -80 298\n"    // the pause menu button
           "at 10000 alert 1\n");     // Yes
    runTo(9300);
    ASSERT_TRUE(level());
    EXPECT_FALSE(level()->isPlaying);
    runTo(9800);
    EXPECT_TRUE(g.rt->alerts().isOpen());
    EXPECT_EQ(g.rt->alerts().title(), "Are You Sure?");
    runTo(10200);
    EXPECT_EQ(g.scene(), "loadmainmenu");
}

TEST_F(PlayThrough, SuspendInFlightChangesNothingAndExitSchedulesTheNotification) {
    script(std::string(intoLevelOne) + winningShot +
           "at 9400 system suspend\n"
           "at 9800 system resume\n"
           "at 13000 system exit\n");
    runTo(9500);
    ASSERT_TRUE(level());
    EXPECT_TRUE(g.rt->suspended());
    EXPECT_EQ(g.app->level.shadeRect, nullptr);  // a suspend in flight does not pause the level
    runTo(10000);
    EXPECT_FALSE(g.rt->suspended());
    EXPECT_TRUE(level()->isPlaying);
    runTo(13100);
    const auto& notes = g.rt->platform().notifications();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].notification.alert, "Brakel vs Tovin !");
    EXPECT_EQ(notes[0].notification.badge, 1);
    EXPECT_EQ(notes[0].notification.sound, "alarm.caf");
    EXPECT_EQ(notes[0].notification.custom.at("msg"), "bar");
    EXPECT_TRUE(g.rt->exitRequested());
}

TEST(PlayThroughProfile, AProfileFromAnEarlierRunShowsItsLevelsAndStars) {
    auto docs = shell_test::freshDir();
    app::Player earlier;
    earlier.levels[2].highScore = 250000;  // level 3: 2 stars, opens level 4 too
    earlier.levels[2].attempts = 1;
    eng::Documents(docs).writeText("player", *eng::encodeJson(app::profileToJson(earlier)));
    shell_test::Game g(docs);
    g.app->start();
    g.runUntil(3000);
    g.tap(512, 410);
    g.runFor(500);
    auto* menu = dynamic_cast<scenes::MainMenu*>(g.rt->scenes().current());
    ASSERT_TRUE(menu && menu->Button);
    std::vector<int> open;
    for (int n = 1; n <= 21; ++n)
        if (menu->Button->child(static_cast<std::size_t>(n - 1))->tapListener()) open.push_back(n);
    EXPECT_EQ(open, (std::vector<int>{1, 3, 4}));
    bool twoStars = false;
    auto level3 = std::static_pointer_cast<eng::Group>(menu->Button->child(2));
    for (const auto& c : level3->children())
        if (auto img = std::dynamic_pointer_cast<eng::Image>(c)) twoStars |= img->file() == "star_2.png";
    EXPECT_TRUE(twoStars);
}

}  // namespace
