/*
 * Keeps timers in one unsorted list, each sharing a record with the handle given to the caller. A
 * last firing or a released scope only marks that record, and marked entries are erased
 * afterwards. fireDue picks and orders the due entries before any callback runs.
 */
#include "engine/timers.h"

#include <algorithm>

namespace eng {

TimerHandle Timers::start(int64_t now, int64_t delayMs, std::function<void()> fn, int iterations, ScopeId scope) {
    auto rec = std::make_shared<PendingRecord>();
    rec->scope = scope;
    delayMs = std::max<int64_t>(0, delayMs);
    // A negative count becomes 0, so it too repeats without end.
    timers_.push_back({rec, now + delayMs, delayMs, std::max(0, iterations), nextSeq_++, std::move(fn)});
    return TimerHandle(rec);
}

void Timers::fireDue(int64_t now) {
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < timers_.size(); ++i)
        if (timers_[i].rec->live() && timers_[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return timers_[a].due != timers_[b].due ? timers_[a].due < timers_[b].due : timers_[a].seq < timers_[b].seq;
    });
    // Work on a copy of the due entries: callbacks may start new timers (growing the vector).
    std::vector<Timer> firing;
    for (std::size_t i : due) firing.push_back(timers_[i]);
    for (Timer& t : firing) {
        // An earlier callback of this pass may have cancelled this timer or released its scope.
        if (!t.rec->live()) continue;
        bool last = t.remaining == 1;
        // Marked before the callback, which therefore no longer finds this timer in pendingCount.
        if (last) t.rec->finished = true;
        // Reschedule before the callback, so a cancel from inside it wins.
        for (Timer& live : timers_)
            if (live.rec == t.rec) {
                // Counts from the old due time: a 40 ms timer started at 0 and fired at 50 is next
                // due at 80, not 90.
                live.due += live.delay;
                if (live.remaining > 0) --live.remaining;
            }
        auto fn = t.fn;
        fn();
    }
    std::erase_if(timers_, [](const Timer& t) { return !t.rec->live(); });
}

void Timers::releaseScope(ScopeId scope) {
    for (Timer& t : timers_)
        if (t.rec->scope == scope) t.rec->cancelled = true;
    std::erase_if(timers_, [](const Timer& t) { return !t.rec->live(); });
}

std::size_t Timers::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.rec->live(); }));
}

}  // namespace eng
