// Input scripts for the headless runner, one event a line, times in ms of run time (frame i is
// at floor(i * 1000 / 60), counting suspended frames too):
//   at MS touch began|moved|ended|cancelled X Y
//   at MS tap X Y                      (touch began; on the next frame touch ended, which taps)
//   at MS drag X1 Y1 X2 Y2 DURATION    (began, moved every frame along the line, ended at MS+DURATION)
//   at MS key NAME down|up
//   at MS system suspend|resume|exit
//   at MS alert INDEX                  (answers the open alert)
//   at MS screenshot FILE
// '#' starts a comment. Coordinates are content coordinates.
// A line is refused when a time or duration lies beyond any run's reach (maxRunMs), a
// coordinate is not a finite number within +-maxScriptCoordinate, words are left over after its
// event, or it holds a NUL character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/events.h"

namespace eng {

class Runtime;

struct ScriptEvent {
    enum class Kind { touch, tap, drag, key, system, alert, screenshot } kind;
    int64_t at = 0;
    TouchPhase phase = TouchPhase::began;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int64_t duration = 0;
    std::string name;  // key name or screenshot file
    KeyPhase keyPhase = KeyPhase::down;
    SystemEventType system = SystemEventType::applicationSuspend;
    int index = 0;
};

// The largest script read; a longer one is refused whole.
constexpr std::size_t maxScriptBytes = std::size_t{16} << 20;
// Script coordinates lie within this distance of the content origin, far beyond any screen.
constexpr double maxScriptCoordinate = 1e6;

struct ParsedScript {
    std::vector<ScriptEvent> events;
    std::string error;  // "line N: ..." for the first bad line
};

ParsedScript parseScript(const std::string& text);

// Feeds a script into a runtime frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events);
    // Queues what is due at run time `ms` (before that frame runs). Screenshots due are returned.
    std::vector<std::filesystem::path> feed(Runtime& runtime, int64_t ms);
    // An exit line was reached.
    bool exitReached() const { return exit_; }
    // The screenshots not yet handed out by feed, in order of time: those the run has not reached.
    std::vector<std::filesystem::path> screenshotsLeft() const;
    bool finished() const { return next_ >= events_.size() && drags_.empty() && pendingTapEnds_.empty(); }

private:
    struct ActiveDrag {
        ScriptEvent e;
        int id;
    };
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    std::vector<ActiveDrag> drags_;
    std::vector<TouchEvent> pendingTapEnds_;
    int nextTouchId_ = 1;
    bool exit_ = false;
};

}  // namespace eng
