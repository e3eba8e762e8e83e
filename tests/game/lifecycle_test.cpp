// Long play: many level builds leave nothing behind, and the game runs every scene with no
// assets at all (placeholders instead of images, silence instead of sounds).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shell_fixture.h"
#include "classes/ParticleZindle.h"
#include "level/level1.h"

namespace {

// Enters level `n` straight from the menu, shoots once, lets the result screen run, and leaves.
void playOneLevel(shell_test::Game& g, int n) {
    g.app->player.currentLevel = n;
    g.rt->scenes().gotoScene("level1");
    g.frames(1);
    auto* lvl = dynamic_cast<level::Level1*>(g.rt->scenes().current());
    ASSERT_TRUE(lvl);
    g.runFor(lvl->style->tuning.firstRoundDelay + 700);
    g.rt->queueTouch({eng::TouchPhase::began, 210, 518, 210, 518, 3});
    g.frames(1);
    g.rt->queueTouch({eng::TouchPhase::moved, 150, 500, 0, 0, 3});
    g.frames(1);
    g.rt->queueTouch({eng::TouchPhase::ended, 150, 500, 0, 0, 3});
    g.runFor(3500);
    g.tap(600, 300);  // tap to continue, or an early end check
    g.runFor(3000);   // star flights and bursts, when it was won
    g.rt->scenes().gotoScene("loadmainmenu");
    g.runFor(1500);   // through to the title screen
}

TEST(Lifecycle, ManyLevelBuildsLeaveNoGrowth) {
    shell_test::Game g;
    g.app->start();
    g.runFor(1500);
    const int cycles = 200;
    eng::LiveCounts first{};
    std::size_t firstParticles = 0;
    for (int i = 0; i < cycles; ++i) {
        playOneLevel(g, 2 + i % 18);  // levels 2 to 19 (level 1's key listener stays by design)
        ASSERT_EQ(g.scene(), "mainmenu");
        eng::LiveCounts now = g.rt->liveCounts();
        std::size_t particles = g.app->particleEngine->activeParticles().size();
        if (i == 17) {  // after one round of every style
            first = now;
            firstParticles = particles;
        } else if (i > 17) {
            EXPECT_LE(now.nodes, first.nodes + 40) << "cycle " << i;  // grid eggs and clouds vary a little
            EXPECT_EQ(now.bodies, 0u) << "cycle " << i;
            EXPECT_LE(now.timers, first.timers) << "cycle " << i;
            EXPECT_LE(now.tweens, first.tweens) << "cycle " << i;
            EXPECT_EQ(now.frameListeners, first.frameListeners) << "cycle " << i;
            EXPECT_EQ(now.touchListeners, first.touchListeners) << "cycle " << i;
            EXPECT_EQ(now.keyListeners, first.keyListeners) << "cycle " << i;
            EXPECT_EQ(now.systemListeners, first.systemListeners) << "cycle " << i;
            EXPECT_LE(particles, firstParticles + 1000) << "cycle " << i;
        }
        if (HasFailure()) break;
    }
}

TEST(Lifecycle, StoryOneLeavesExactlyItsKeyListenerBehind) {
    shell_test::Game g;
    g.app->start();
    g.runFor(1500);
    std::size_t before = g.rt->liveCounts().keyListeners;
    playOneLevel(g, 1);
    playOneLevel(g, 1);
    EXPECT_EQ(g.rt->liveCounts().keyListeners, before + 2);
}

TEST(MissingAssets, EveryScreenRunsOnPlaceholders) {
    auto empty = shell_test::freshDir();
    auto docs = shell_test::freshDir();
    eng::RuntimeOptions options;
    options.assetsDir = empty;
    options.documentsDir = docs;
    options.echoConsole = false;
    eng::Runtime rt(options);
    app::App game(rt);
    game.start();
    auto tap = [&](double x, double y) {
        rt.queueTouch({eng::TouchPhase::began, x, y, x, y, 9});
        rt.runFrame();
        rt.queueTouch({eng::TouchPhase::ended, x, y, x, y, 9});
        rt.runFrame();
    };
    auto runFor = [&](int64_t ms) {
        int64_t end = rt.now() + ms;
        while (rt.now() < end) rt.runFrame();
    };
    runFor(3000);
    EXPECT_EQ(rt.scenes().currentName(), "mainmenu");
    tap(512, 410);
    runFor(800);
    tap(62, 174);
    runFor(4500);
    ASSERT_EQ(rt.scenes().currentName(), "level1");
    rt.queueTouch({eng::TouchPhase::began, 210, 518, 210, 518, 4});
    rt.runFrame();
    rt.queueTouch({eng::TouchPhase::ended, 150, 500, 0, 0, 4});
    runFor(4000);
    tap(600, 300);
    runFor(4000);
    EXPECT_TRUE(rt.screenshot(docs / "placeholders.png"));
    if (const char* keep = std::getenv("BVT_SHOTS_DIR")) std::filesystem::copy_file(docs / "placeholders.png", std::filesystem::path(keep) / "placeholders.png", std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(rt.console().contains("missing image"));
    EXPECT_TRUE(rt.console().contains("cannot load sound"));
    std::filesystem::remove_all(empty);
    std::filesystem::remove_all(docs);
}

}  // namespace
