// Timers, tweens and easings on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display_kinds.h"
#include "engine/easing.h"
#include "engine/timers.h"
#include "engine/tweens.h"

namespace {

using eng::Timers;
using eng::TimerHandle;

TEST(Timers, FireByDueTimeThenCreationAndRepeatWithoutDrift) {
    Timers timers;
    std::vector<std::string> fired;
    // The arguments are the current time, the delay, the callback, the number of firings and the
    // scope.
    timers.start(0, 50, [&] { fired.push_back("b50"); }, 1, 0);
    timers.start(0, 30, [&] { fired.push_back("a30"); }, 1, 0);
    timers.start(0, 50, [&] { fired.push_back("c50"); }, 1, 0);
    timers.start(0, 20, [&] { fired.push_back("r"); }, 3, 0);
    // Frames at 16 ms steps: the repeat fires at due times 20, 40, 60 (rescheduled from its due time).
    for (int64_t t = 0; t <= 96; t += 16) timers.fireDue(t);
    // The frame at 32 runs the repeat due at 20, then a30. The frame at 48 runs the repeat due at
    // 40, and the one at 64 runs b50, c50 and the repeat due at 60. Rescheduling from the frame
    // time would move the second repeat from 40 to 52, behind b50 and c50, and change this order.
    EXPECT_EQ(fired, (std::vector<std::string>{"r", "a30", "r", "b50", "c50", "r"}));
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST(Timers, CancelRulesAreTolerant) {
    // Zero iterations means endless. An expectedFires of -1 is no count but selects the branch
    // where the test itself cancels after two firings.
    struct Case {
        const char* name;
        int iterations;
        bool cancelInside;
        bool cancelAfter;
        int expectedFires;
    };
    const Case cases[] = {
        {"once, untouched", 1, false, false, 1},
        {"endless, cancelled from its own callback", 0, true, false, 1},
        {"three times, cancelled after it finished", 3, false, true, 3},
        {"endless, cancelled after two", 0, false, false, -1},
    };
    for (const Case& c : cases) {
        Timers timers;
        int fires = 0;
        TimerHandle h;
        // The callback captures h by reference because the handle does not exist until start
        // returns. It is filled in by the time fireDue first runs the callback.
        h = timers.start(0, 10, [&] {
            ++fires;
            if (c.cancelInside) h.cancel();
        }, c.iterations, 0);
        // Stopping at 20 allows exactly two firings, at 10 and 20. The other cases run on to 100,
        // ten periods, so a timer that failed to stop would show up as extra firings.
        for (int64_t t = 10; t <= (c.expectedFires < 0 ? 20 : 100); t += 10) timers.fireDue(t);
        if (c.expectedFires < 0) {
            h.cancel();
            // Far past the next due time of 30, so a cancelled timer that was still queued would
            // raise the count to three.
            timers.fireDue(200);
            EXPECT_EQ(fires, 2) << c.name;
        } else {
            if (c.cancelAfter) h.cancel();
            EXPECT_EQ(fires, c.expectedFires) << c.name;
        }
        EXPECT_FALSE(h.pending()) << c.name;
        TimerHandle empty;
        empty.cancel();  // nothing happens
    }
}

TEST(Timers, ReleaseScopeCancelsOnlyThatScope) {
    Timers timers;
    int a = 0, b = 0;
    // Both timers are due at the same time and differ in scope, 7 against 8, so only the scope can
    // explain why one fires and the other does not.
    timers.start(0, 10, [&] { ++a; }, 1, 7);
    timers.start(0, 10, [&] { ++b; }, 1, 8);
    timers.releaseScope(7);
    timers.fireDue(10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    const eng::Easing curves[] = {eng::easing::linear,    eng::easing::inQuad,      eng::easing::outQuad,
                                  eng::easing::inOutQuad, eng::easing::inExpo,      eng::easing::outExpo,
                                  eng::easing::inOutExpo, eng::easing::inBounce,    eng::easing::outBounce,
                                  eng::easing::inOutBounce, eng::easing::inElastic, eng::easing::outElastic,
                                  eng::easing::inOutElastic, eng::easing::inBack,   eng::easing::outBack,
                                  eng::easing::inOutBack};
    for (std::size_t i = 0; i < std::size(curves); ++i) {
        // The start is checked more loosely because the bare in-expo form gives 2^-10, about
        // 0.00098, at 0. The end is strict: bare out-expo reaches only about 0.99902 at 1 and
        // would fail.
        EXPECT_NEAR(curves[i](0), 0, 1e-3) << "curve " << i;
        EXPECT_NEAR(curves[i](1), 1, 1e-9) << "curve " << i;
    }
}

// Every curve at a quarter, half and three quarters of its time, worked out from the standard
// closed forms: expo is 2^(10(p - 1)), elastic has period 0.3 (0.45 in-out), back overshoots with
// s = 1.70158 (times 1.525 in-out), bounce is the 7.5625 / 2.75 parabola chain.
TEST(Easing, EveryCurvePassesItsClosedFormMidCurve) {
    struct Case {
        const char* name;
        eng::Easing curve;
        double at[3];  // at p = 0.25, 0.5, 0.75
    };
    // The rows check each other. An in curve is 1 minus its out curve at 1 - p: in-bounce at 0.25
    // is 1 - 0.97265625 = 0.02734375. The first half of an in-out bounce is half the in curve at
    // 2p: at 0.25 that is 0.234375 / 2 = 0.1171875.
    const Case cases[] = {
        {"linear", eng::easing::linear, {0.25, 0.5, 0.75}},
        {"inQuad", eng::easing::inQuad, {0.0625, 0.25, 0.5625}},
        {"outQuad", eng::easing::outQuad, {0.4375, 0.75, 0.9375}},
        {"inOutQuad", eng::easing::inOutQuad, {0.125, 0.5, 0.875}},
        {"inExpo", eng::easing::inExpo, {0.00552427172802, 0.03125, 0.176776695297}},
        {"outExpo", eng::easing::outExpo, {0.823223304703, 0.96875, 0.994475728272}},
        {"inOutExpo", eng::easing::inOutExpo, {0.015625, 0.5, 0.984375}},
        {"inBounce", eng::easing::inBounce, {0.02734375, 0.234375, 0.52734375}},
        {"outBounce", eng::easing::outBounce, {0.47265625, 0.765625, 0.97265625}},
        {"inOutBounce", eng::easing::inOutBounce, {0.1171875, 0.5, 0.8828125}},
        {"inElastic", eng::easing::inElastic, {-0.00552427172802, -0.015625, 0.0883883476483}},
        {"outElastic", eng::easing::outElastic, {0.911611652352, 1.015625, 1.00552427173}},
        {"inOutElastic", eng::easing::inOutElastic, {0.0119694444237, 0.5, 0.988030555576}},
        {"inBack", eng::easing::inBack, {-0.0641365625, -0.0876975, 0.1825903125}},
        {"outBack", eng::easing::outBack, {0.8174096875, 1.0876975, 1.0641365625}},
        {"inOutBack", eng::easing::inOutBack, {-0.09968184375, 0.5, 1.09968184375}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            const double p = 0.25 * (i + 1);
            EXPECT_NEAR(c.curve(p), c.at[i], 1e-9) << c.name << " at " << p;
        }
    }
}

std::shared_ptr<eng::RectShape> rect() { return std::make_shared<eng::RectShape>(10, 10); }

TEST(Tweens, EndValuesAreExactAndCallbacksRunOnce) {
    eng::Tweens tweens;
    auto node = rect();
    node->setPosition(10, 20);
    int done = 0;
    eng::TweenSpec spec;
    spec.time = 100;
    // A curve that overshoots shows that values are not clamped to the target on the way: halfway
    // through, x is 111.5625 and alpha 0.23828125, both beyond their end values.
    spec.easing = eng::easing::outElastic;
    spec.to.x = 110;
    spec.to.alpha = 0.25;
    spec.onComplete = [&] { ++done; };
    tweens.start(0, node, spec, 0);
    // Between start and end the values follow the curve: out-elastic is 0.911611652352 at a
    // quarter of the time and overshoots to 1.015625 at half of it.
    tweens.advance(25);
    EXPECT_NEAR(node->x(), 10 + 100 * 0.911611652352, 1e-9);
    tweens.advance(50);
    EXPECT_NEAR(node->x(), 10 + 100 * 1.015625, 1e-9);
    EXPECT_NEAR(node->alpha(), 1 - 0.75 * 1.015625, 1e-9);
    EXPECT_EQ(node->y(), 20);  // untouched property
    tweens.advance(100);
    // Compared exactly, unlike the mid-curve values, so no rounding from the curve may remain once
    // the time is up.
    EXPECT_EQ(node->x(), 110);
    EXPECT_EQ(node->alpha(), 0.25);
    tweens.advance(200);
    // Checked after a further advance, since a tween left in the list would complete a second time
    // there.
    EXPECT_EQ(done, 1);
}

TEST(Tweens, StartValuesAreTakenWhenTheDelayEnds) {
    eng::Tweens tweens;
    auto node = rect();
    eng::TweenSpec spec;
    spec.time = 100;
    spec.delay = 100;
    spec.to.x = 100;
    tweens.start(0, node, spec, 0);
    node->setX(50);  // moved before the tween starts
    tweens.advance(100);
    EXPECT_EQ(node->x(), 50);
    tweens.advance(150);
    // Halfway from 50 to 100. A start value taken at creation, when x was still 0, would give 50
    // here instead.
    EXPECT_DOUBLE_EQ(node->x(), 75);
}

TEST(Tweens, CancelAndRemovedTargetStopWithoutCallback) {
    struct Case {
        const char* name;
        bool cancel;
        bool removeTarget;
    };
    for (const Case& c : {Case{"cancelled", true, false}, Case{"target removed", false, true}}) {
        eng::Tweens tweens;
        auto node = rect();
        int done = 0;
        eng::TweenSpec spec;
        spec.time = 100;
        spec.to.x = 100;
        spec.onComplete = [&] { ++done; };
        auto h = tweens.start(0, node, spec, 0);
        tweens.advance(50);
        double mid = node->x();
        if (c.cancel) h.cancel();
        // rect() puts the node in no group, so removal has to stop the tween even for a target
        // without a parent.
        if (c.removeTarget) node->removeSelf();
        tweens.advance(200);
        EXPECT_EQ(done, 0) << c.name;
        // Exact equality rules out both a jump to the end value and a return to the start.
        EXPECT_EQ(node->x(), mid) << c.name;  // the value stays where it was
        EXPECT_EQ(tweens.pendingCount(), 0u) << c.name;
    }
}

TEST(Tweens, ACompletionMayStartTheNextLeg) {
    eng::Tweens tweens;
    auto node = rect();
    node->setY(488);
    // Starts are taken at creation time; drive the clock by hand.
    eng::TweenSpec first;
    first.time = 400;
    first.to.y = 483;
    // Runs inside advance, so a new tween joins the list while advance is still working on it;
    // advance has to allow for that. The start time of 400 is given by hand to match the moment
    // the first leg ends.
    first.onComplete = [&] {
        eng::TweenSpec s;
        s.time = 400;
        s.to.y = 493;
        tweens.start(400, node, s, 0);
    };
    tweens.start(0, node, first, 0);
    tweens.advance(400);
    // The second leg has begun but made no progress yet, so y still rests on the first leg's end
    // value.
    EXPECT_EQ(node->y(), 483);
    tweens.advance(600);
    // 200 of the second leg's 400 ms have passed, so y is halfway from 483 to 493.
    EXPECT_DOUBLE_EQ(node->y(), 488);
    tweens.advance(800);
    EXPECT_EQ(node->y(), 493);
}

}  // namespace
