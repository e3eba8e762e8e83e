// Handles of pending work (timers, tweens, listeners, bursts). A handle is a small value that
// shares the record; cancelling an empty, finished or already cancelled handle does nothing,
// also from inside the work's own callback.
#pragma once

#include <memory>

namespace eng {

// Scope 0 lives for the whole run; every scene gets a fresh scope while it is current, and all
// work started in that scope is cancelled when the scene is left.
using ScopeId = int;

struct PendingRecord {
    ScopeId scope = 0;
    bool cancelled = false;
    bool finished = false;
    bool live() const { return !cancelled && !finished; }
};

class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<PendingRecord> r) : rec_(std::move(r)) {}
    // Stops the work for good. Tolerant of empty and finished handles.
    void cancel() {
        if (rec_) rec_->cancelled = true;
    }
    // Still scheduled or running.
    bool pending() const { return rec_ && rec_->live(); }
    explicit operator bool() const { return static_cast<bool>(rec_); }
    // Forget the work without cancelling it.
    void reset() { rec_.reset(); }
    bool operator==(const Handle& o) const { return rec_ == o.rec_; }

private:
    std::shared_ptr<PendingRecord> rec_;
};

using TimerHandle = Handle;
using TweenHandle = Handle;
using ListenerHandle = Handle;

}  // namespace eng
