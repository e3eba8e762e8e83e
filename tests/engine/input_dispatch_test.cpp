// Hit testing top-down, propagation to the stage, touch focus, taps, buttons and the alert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/alerts.h"
#include "engine/button.h"
#include "runtime_fixture.h"

namespace {

using eng::TouchEvent;
using eng::TouchPhase;

// Sends touches to a runtime's display tree and checks which listeners hear them, and in what
// order. A box made by the rig writes "name:phase" to a shared log, and its listener's return
// value decides whether the touch goes on to what lies beneath and finally to the stage. The other
// tests hang their own counters on focus, taps, buttons and alerts. Nodes and listeners are set up
// before the touches, because a touch reaches what is in place when it is dispatched.
struct DispatchRig : enginetest::RuntimeFixture {
    std::vector<std::string> log;
    std::shared_ptr<eng::RectShape> box(const std::string& name, double x, bool stops) {
        auto r = rt.display().newRect(x, 100, 100, 100);
        // The listener captures the rig by pointer, so the rig must outlive every touch sent to
        // this box. Returning true ends the propagation.
        r->setTouchListener([this, name, stops](const TouchEvent& e) {
            log.push_back(name + ":" + eng::phaseName(e.phase));
            return stops;
        });
        return r;
    }
};

struct Dispatch : ::testing::Test, DispatchRig {};

TEST_F(Dispatch, TopDownWithPropagationAndExclusions) {
    struct Case {
        const char* name;
        bool topStops;
        bool hideTop;
        bool topAlphaZero;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"top stops", true, false, false, {"top:began"}},
        {"top passes on", false, false, false, {"top:began", "bottom:began", "stage:began"}},
        {"hidden top takes nothing", true, true, false, {"bottom:began", "stage:began"}},
        {"alpha 0 top takes nothing", true, false, true, {"bottom:began", "stage:began"}},
    };
    for (const Case& c : cases) {
        // A new rig per case gives an empty log and a tree without the previous case's boxes.
        DispatchRig d;
        auto bottom = d.box("bottom", 100, false);
        auto top = d.box("top", 120, c.topStops);
        top->setVisible(!c.hideTop);
        if (c.topAlphaZero) top->setAlpha(0);
        d.rt.addStageTouchListener([&d](const TouchEvent& e) {
            d.log.push_back(std::string("stage:") + eng::phaseName(e.phase));
            return false;
        });
        // The boxes are centred on x 100 and 120 and are 100 wide, so they span 50 to 150 and 70
        // to 170; x 110 lies in both.
        d.touch(TouchPhase::began, 110, 100);
        EXPECT_EQ(d.log, c.expected) << c.name;
    }
}

TEST_F(Dispatch, FocusSendsLaterPhasesToTheFocusedNodeUntilTheTouchEnds) {
    auto target = rt.display().newRect(100, 100, 50, 50);
    std::vector<std::string> seen;
    target->setTouchListener([&](const TouchEvent& e) {
        seen.push_back(std::string(eng::phaseName(e.phase)) + "@" + std::to_string(int(e.x)) + "," +
                       std::to_string(int(e.xStart)));
        // Focus is taken for this touch id during began. The listener still returns false, so that
        // began also reaches the stage.
        if (e.phase == TouchPhase::began) rt.setFocus(target, e.id);
        return false;
    });
    int stage = 0;
    rt.addStageTouchListener([&](const TouchEvent&) { ++stage; return false; });
    touch(TouchPhase::began, 100, 100);
    touch(TouchPhase::moved, 600, 600);  // far outside, still delivered
    touch(TouchPhase::ended, 700, 600);
    touch(TouchPhase::began, 900, 600);  // a new touch elsewhere: focus has ended
    EXPECT_EQ(seen, (std::vector<std::string>{"began@100,100", "moved@600,100", "ended@700,100"}));
    EXPECT_EQ(stage, 2);  // the first began and the last one
}

TEST_F(Dispatch, ATapIsAPressAndReleaseInPlace) {
    auto node = rt.display().newCircle(300, 300, 40);
    int taps = 0;
    node->setTapListener([&](const eng::TapEvent&) { ++taps; return true; });
    touch(TouchPhase::began, 300, 300);
    touch(TouchPhase::ended, 305, 302);
    touch(TouchPhase::began, 300, 300);
    // 60 units from the centre of a circle of radius 40, while the release at (305, 302) was still
    // inside it.
    touch(TouchPhase::ended, 360, 300);  // moved away: no tap
    EXPECT_EQ(taps, 1);
}

TEST_F(Dispatch, ButtonPressesAndReleasesInsideOnly) {
    std::vector<std::string> phases;
    auto b = eng::Button::create(rt, {"playbtn.png", 100, 100, "playbtn-over.png", 60, 60, "PlayButton",
                                      [&](const eng::ButtonEvent& e) {
                                          phases.push_back(e.phase == eng::ButtonPhase::press ? "press" : "release");
                                      }});
    b->setPosition(500, 400);
    touch(TouchPhase::began, 500, 400);
    EXPECT_TRUE(b->pressedShown());
    // Sliding off the button drops its pressed look before the finger is lifted.
    touch(TouchPhase::moved, 800, 400);
    EXPECT_FALSE(b->pressedShown());
    touch(TouchPhase::ended, 800, 400);  // outside: no release
    touch(TouchPhase::began, 520, 420);
    touch(TouchPhase::ended, 521, 421);
    EXPECT_EQ(phases, (std::vector<std::string>{"press", "press", "release"}));
    EXPECT_TRUE(b->isActive);
}

TEST_F(Dispatch, AnOpenAlertBlocksTheGameAndAnswersByIndex) {
    int stage = 0, answered = 0;
    rt.addStageTouchListener([&](const TouchEvent&) { ++stage; return false; });
    rt.alerts().show("Are You Sure?", "Your current game will end.", {"Yes", "Cancel"}, [&](int i) { answered = i; });
    touch(TouchPhase::began, 10, 10);
    touch(TouchPhase::ended, 10, 10);
    EXPECT_EQ(stage, 0);
    // The answer is queued, so a frame has to run before the callback and the closed state are
    // checked.
    rt.queueAlertAnswer(2);
    rt.runFrame();
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(rt.alerts().isOpen());
    touch(TouchPhase::began, 10, 10);
    EXPECT_EQ(stage, 1);
}

TEST_F(Dispatch, RemovedNodesAreInertAndLeaveTheTree) {
    auto g = rt.display().newGroup();
    auto child = rt.display().newRect(0, 0, 10, 10, g);
    std::size_t before = eng::countNodes(*rt.display().stage());
    g->removeSelf();
    g->removeSelf();  // idempotent
    child->setX(50);  // inert
    EXPECT_EQ(child->x(), 0);
    EXPECT_TRUE(child->removed());
    // The group and its child are both gone from the count, and the second removeSelf took nothing
    // more away.
    EXPECT_EQ(eng::countNodes(*rt.display().stage()), before - 2);
}

}  // namespace
