// Scene changes happen at the end of the frame and release everything the outgoing scene started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime_fixture.h"

namespace {

// Writes its creation, its cleaning and its callbacks to a log that belongs to the test, so the
// entries of a scene can still be read after that scene is gone.
struct RecordingScene : eng::Scene {
    RecordingScene(eng::Runtime& rt, std::string name, std::vector<std::string>& log)
        : rt(rt), name(std::move(name)), log(log) {}
    // Since the handles are dropped, only the runtime can end this work when the scene is left.
    // The timer, tween and frame callbacks capture this, so one that outlived the scene would use
    // a destroyed object.
    eng::GroupPtr create() override {
        log.push_back("new " + name);
        auto g = rt.display().newGroup();
        auto dot = rt.display().newCircle(10, 10, 5, g);
        // Work started without keeping handles.
        rt.timer(100, [this] { log.push_back("timer " + name); });
        eng::TweenSpec s;
        s.time = 200;
        s.to.x = 500;
        s.onComplete = [this] { log.push_back("tween " + name); };
        rt.tween(dot, s);
        rt.addFrameListener([this] { ++frames; });
        rt.addStageTouchListener([](const eng::TouchEvent&) { return false; });
        rt.addSystemListener([](const eng::SystemEvent&) {});
        return g;
    }
    void clean() override { log.push_back("clean " + name); }
    eng::Runtime& rt;
    std::string name;
    std::vector<std::string>& log;
    int frames = 0;
};

TEST(SceneManager, ChangeIsDeferredToTheEndOfTheFrameAndReleasesTheScene) {
    enginetest::RuntimeFixture f;
    std::vector<std::string> log;
    auto& sm = f.rt.scenes();
    f.rt.display().stage()->insert(sm.view());
    sm.registerScene("a", [&] { return std::make_unique<RecordingScene>(f.rt, "a", log); });
    sm.registerScene("b", [&] { return std::make_unique<RecordingScene>(f.rt, "b", log); });
    sm.gotoScene("a");
    // The request takes effect only when a frame ends. One frame is also far shorter than the 100
    // ms timer and the 200 ms tween, so both must still be pending in the counts below.
    f.frames(1);
    eng::LiveCounts inA = f.rt.liveCounts();
    EXPECT_EQ(inA.timers, 1u);
    EXPECT_EQ(inA.tweens, 1u);

    // Asked for during a frame listener: the rest of that frame still runs in "a".
    bool asked = false;
    f.rt.addFrameListener([&] {
        // The flag limits the listener to a single request, however many frames it runs.
        if (!asked) sm.gotoScene("b");
        asked = true;
    });
    f.frames(1);
    EXPECT_EQ(sm.currentName(), "b");
    EXPECT_EQ(log, (std::vector<std::string>{"new a", "clean a", "new b"}));
    f.frames(30);  // 500 ms: a's timer and tween would have fired by now; b's do
    EXPECT_EQ(log, (std::vector<std::string>{"new a", "clean a", "new b", "timer b", "tween b"}));
    eng::LiveCounts inB = f.rt.liveCounts();
    EXPECT_EQ(inB.timers, 0u);  // b's timer fired
    // Both scenes added one touch and one system listener, so a count of one shows that those of
    // "a" went with it.
    EXPECT_EQ(inB.touchListeners, 1u);
    EXPECT_EQ(inB.systemListeners, 1u);
    EXPECT_EQ(sm.view()->numChildren(), 1u);
}

// The two key listeners differ in their second argument alone, so the drop from two to one after
// the scene change comes from that flag.
TEST(SceneManager, KeyListenersCanOutliveTheirScene) {
    enginetest::RuntimeFixture f;
    std::vector<std::string> log;
    auto& sm = f.rt.scenes();
    struct KeyScene : eng::Scene {
        explicit KeyScene(eng::Runtime& rt) : rt(rt) {}
        eng::GroupPtr create() override {
            rt.addKeyListener([](const eng::KeyEvent&) { return true; }, true);
            rt.addKeyListener([](const eng::KeyEvent&) { return true; }, false);
            return rt.display().newGroup();
        }
        eng::Runtime& rt;
    };
    sm.registerScene("k", [&] { return std::make_unique<KeyScene>(f.rt); });
    // RecordingScene adds no key listener, so the one counted at the end must come from "k".
    sm.registerScene("other", [&] { return std::make_unique<RecordingScene>(f.rt, "o", log); });
    sm.gotoScene("k");
    f.frames(1);
    EXPECT_EQ(f.rt.liveCounts().keyListeners, 2u);
    sm.gotoScene("other");
    f.frames(1);
    EXPECT_EQ(f.rt.liveCounts().keyListeners, 1u);
}

}  // namespace
