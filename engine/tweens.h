// Tweens of display properties on the virtual clock. Start values are taken when the tween
// starts (after its delay); the final value is set exactly; completion callbacks run in step 3
// of the frame. A tween whose target was removed stops without calling back; a cancelled tween
// leaves the values where they are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display_object.h"
#include "engine/easing.h"
#include "engine/handle.h"

namespace eng {

// Target values; properties left empty are not touched.
struct TweenTo {
    std::optional<double> x{}, y{}, xScale{}, yScale{}, alpha{}, rotation{};
};

struct TweenSpec {
    int64_t time = 500;   // ms
    int64_t delay = 0;    // ms before the tween starts
    Easing easing = easing::linear;
    TweenTo to{};
    std::function<void()> onComplete{};
};

class Tweens {
public:
    TweenHandle start(int64_t now, const NodePtr& target, TweenSpec spec, ScopeId scope);
    // Advances every live tween to `now`; completes those whose time is up.
    void advance(int64_t now);
    void releaseScope(ScopeId scope);
    std::size_t pendingCount() const;

private:
    struct Value {
        double from = 0, to = 0;
        bool used = false;
    };
    struct Tween {
        std::shared_ptr<PendingRecord> rec;
        std::weak_ptr<DisplayObject> target;
        TweenSpec spec;
        int64_t startAt;
        bool started = false;
        Value x, y, xScale, yScale, alpha, rotation;
    };
    static void capture(Tween& t, DisplayObject& node);
    static void apply(Tween& t, DisplayObject& node, double progress, bool done);
    std::vector<Tween> tweens_;
};

}  // namespace eng
