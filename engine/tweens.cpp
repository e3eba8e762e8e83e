/*
 * Moves node properties from captured start values to their targets. start queues a tween, and
 * each advance turns the time since startAt into an eased fraction and writes it to the node. The
 * target is held weakly, so a tween does not keep its node alive. Ended or cancelled tweens are
 * marked in the record shared with the handle, then erased.
 */
#include "engine/tweens.h"

#include <algorithm>

namespace eng {

TweenHandle Tweens::start(int64_t now, const NodePtr& target, TweenSpec spec, ScopeId scope) {
    auto rec = std::make_shared<PendingRecord>();
    rec->scope = scope;
    // With no usable target the caller gets an already finished handle, and onComplete never runs.
    if (!target || target->removed()) {
        rec->finished = true;
        return TweenHandle(rec);
    }
    Tween t{rec, target, std::move(spec), now, false, {}, {}, {}, {}, {}, {}};
    t.startAt = now + std::max<int64_t>(0, t.spec.delay);
    // Without a delay the start values are fixed here, so changes made to the node before the
    // first advance do not shift them.
    if (t.spec.delay <= 0) {
        capture(t, *target);
        t.started = true;
    }
    tweens_.push_back(std::move(t));
    return TweenHandle(rec);
}

void Tweens::capture(Tween& t, DisplayObject& n) {
    auto set = [](Value& v, const std::optional<double>& to, double from) {
        if (to) v = {from, *to, true};
    };
    set(t.x, t.spec.to.x, n.x());
    set(t.y, t.spec.to.y, n.y());
    set(t.xScale, t.spec.to.xScale, n.xScale());
    set(t.yScale, t.spec.to.yScale, n.yScale());
    set(t.alpha, t.spec.to.alpha, n.alpha());
    set(t.rotation, t.spec.to.rotation, n.rotation());
}

void Tweens::apply(Tween& t, DisplayObject& n, double p, bool done) {
    // The last step returns the target itself, since the interpolation could miss it by a rounding
    // error.
    auto at = [p, done](const Value& v) { return done ? v.to : v.from + (v.to - v.from) * p; };
    if (t.x.used && t.y.used) n.setPosition(at(t.x), at(t.y));
    else if (t.x.used) n.setX(at(t.x));
    else if (t.y.used) n.setY(at(t.y));
    if (t.xScale.used) n.setXScale(at(t.xScale));
    if (t.yScale.used) n.setYScale(at(t.yScale));
    if (t.alpha.used) n.setAlpha(at(t.alpha));
    if (t.rotation.used) n.setRotation(at(t.rotation));
}

void Tweens::advance(int64_t now) {
    // Index loop: completion callbacks may start new tweens (appended, advanced next frame).
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (!t.rec->live()) continue;
        auto node = t.target.lock();
        if (!node || node->removed()) {
            t.rec->finished = true;
            continue;
        }
        if (now < t.startAt) continue;
        if (!t.started) {
            capture(t, *node);
            t.started = true;
        }
        // Measured from startAt, not from the frame that captured: with delay 100 and time 200,
        // started at 0, an advance at 150 gives 50 / 200 = 0.25, so a linear x from 10 to 50 is
        // set to 20.
        double elapsed = static_cast<double>(now - t.startAt);
        // A time of 0 or less completes on the first step and avoids the division.
        double frac = t.spec.time <= 0 ? 1 : std::min(1.0, elapsed / static_cast<double>(t.spec.time));
        double progress = frac >= 1 ? 1 : t.spec.easing(frac);
        apply(t, *node, progress, frac >= 1);
        if (frac >= 1) {
            t.rec->finished = true;
            // Moved to a local because a tween started by the callback can reallocate tweens_ and
            // relocate the spec while the function is still running.
            auto done = std::move(t.spec.onComplete);
            if (done) done();  // may append to tweens_: `t` is not used after this
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return !t.rec->live(); });
}

void Tweens::releaseScope(ScopeId scope) {
    // Only marks and erases, so onComplete does not run for these tweens.
    for (Tween& t : tweens_)
        if (t.rec->scope == scope) t.rec->cancelled = true;
    std::erase_if(tweens_, [](const Tween& t) { return !t.rec->live(); });
}

std::size_t Tweens::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.rec->live(); }));
}

}  // namespace eng
