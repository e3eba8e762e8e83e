// Timers on the virtual clock: a delay in ms and a repeat count. Due timers fire in step 2 of a
// frame, ordered by due time, then by creation. A repeating timer is rescheduled from its due
// time, so it does not drift.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.h"

namespace eng {

class Timers {
public:
    // Fires `fn` after `delayMs`, `iterations` times (0 = without end). Owned by `scope`.
    TimerHandle start(int64_t now, int64_t delayMs, std::function<void()> fn, int iterations, ScopeId scope);
    // Fires every live timer whose due time is <= now (each at most once per call).
    void fireDue(int64_t now);
    // Cancels every timer of `scope`.
    void releaseScope(ScopeId scope);
    // Live timers (for leak checks).
    std::size_t pendingCount() const;

private:
    struct Timer {
        std::shared_ptr<PendingRecord> rec;
        int64_t due;
        int64_t delay;
        int remaining;  // 0 = endless
        uint64_t seq;
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    uint64_t nextSeq_ = 0;
};

}  // namespace eng
