/*
 * Turns script text into a time-ordered event list and plays that list into a Runtime's input
 * queues. parseScript works line by line, stops at the first bad line, and sorts only once every
 * line has passed. ScriptPlayer then walks the list with next_, which only moves forward, so feed
 * expects run times that never go back. Each feed first carries on the touches that earlier calls
 * began, then starts what is newly due; taps and drags therefore span several calls, held in
 * pendingTapEnds_ and drags_.
 */
#include "engine/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/command_line.h"
#include "engine/runtime.h"

namespace eng {

namespace {

// Reads one coordinate: a finite number within the script's range.
bool readCoordinate(std::istream& in, double& v) {
    return static_cast<bool>(in >> v) && std::isfinite(v) && std::fabs(v) <= maxScriptCoordinate;
}

bool readPoint(std::istream& in, double& x, double& y) { return readCoordinate(in, x) && readCoordinate(in, y); }

}  // namespace

// On a bad line the result still holds the events read before it, unsorted, so a caller must look
// at error before using events. Empty text gives no events and no error.
ParsedScript parseScript(const std::string& text) {
    ParsedScript out;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        // Counts blank and comment lines too, so the number in an error matches the script as an
        // editor shows it.
        ++lineNo;
        auto fail = [&](const std::string& why) {
            out.error = "line " + std::to_string(lineNo) + ": " + why;
            return out;
        };
        // A NUL is no part of a text line, wherever it stands.
        if (line.find('\0') != std::string::npos) return fail("a NUL character");
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        // Extraction skips a trailing carriage return as whitespace, so CRLF line ends do no harm.
        std::istringstream in(line);
        std::string at, kind;
        if (!(in >> at)) continue;
        ScriptEvent e{};
        // MS is a whole number: "at 1.5 tap 3 4" reads 1 as the time and ".5" as the kind, and is
        // refused as an unknown event.
        if (at != "at" || !(in >> e.at >> kind) || e.at < 0) return fail("expected 'at MS KIND ...'");
        if (e.at > maxRunMs) return fail("time beyond any run");
        std::string word;
        if (kind == "touch") {
            e.kind = ScriptEvent::Kind::touch;
            if (!(in >> word) || !readPoint(in, e.x1, e.y1)) return fail("touch needs a phase and X Y");
            if (word == "began") e.phase = TouchPhase::began;
            else if (word == "moved") e.phase = TouchPhase::moved;
            else if (word == "ended") e.phase = TouchPhase::ended;
            else if (word == "cancelled") e.phase = TouchPhase::cancelled;
            else return fail("unknown touch phase " + word);
        } else if (kind == "tap") {
            e.kind = ScriptEvent::Kind::tap;
            if (!readPoint(in, e.x1, e.y1)) return fail("tap needs X Y");
        } else if (kind == "drag") {
            e.kind = ScriptEvent::Kind::drag;
            // A duration of 0 is accepted. With both the start and the duration bounded by
            // maxRunMs, their sum in feed stays within twice that.
            if (!readPoint(in, e.x1, e.y1) || !readPoint(in, e.x2, e.y2) || !(in >> e.duration) || e.duration < 0 ||
                e.duration > maxRunMs)
                return fail("drag needs X1 Y1 X2 Y2 DURATION");
        } else if (kind == "key") {
            e.kind = ScriptEvent::Kind::key;
            if (!(in >> e.name >> word) || (word != "down" && word != "up")) return fail("key needs NAME down|up");
            e.keyPhase = word == "down" ? KeyPhase::down : KeyPhase::up;
        } else if (kind == "system") {
            e.kind = ScriptEvent::Kind::system;
            if (!(in >> word)) return fail("system needs suspend|resume|exit");
            if (word == "suspend") e.system = SystemEventType::applicationSuspend;
            else if (word == "resume") e.system = SystemEventType::applicationResume;
            else if (word == "exit") e.system = SystemEventType::applicationExit;
            else return fail("unknown system event " + word);
        } else if (kind == "alert") {
            e.kind = ScriptEvent::Kind::alert;
            if (!(in >> e.index)) return fail("alert needs INDEX");
        } else if (kind == "screenshot") {
            e.kind = ScriptEvent::Kind::screenshot;
            if (!(in >> e.name)) return fail("screenshot needs FILE");
        } else {
            return fail("unknown event " + kind);
        }
        // Also catches a number with a tail: "alert 1x" reads 1 and leaves "x".
        if (in >> word) return fail("words left over: " + word);
        out.events.push_back(e);
    }
    // feed stops at the first event that is not yet due, so it needs ascending times. The stable
    // sort keeps script order among events of the same time.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
    return out;
}

// The events must already be in order of time; they are not sorted here.
ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

std::vector<std::filesystem::path> ScriptPlayer::feed(Runtime& rt, int64_t ms) {
    std::vector<std::filesystem::path> shots;
    // These taps began in the previous feed. Ending them before new events are read keeps began
    // and ended in separate calls.
    for (auto& end : pendingTapEnds_) rt.queueTouch(end);
    pendingTapEnds_.clear();
    // Drags in progress: a moved event every frame, ended at their end time.
    for (auto& d : drags_) {
        // A drag at 100 lasting 200 from x 0 to 50 is a quarter done at 150, giving x 12.5.
        // Duration 0 counts as complete, which avoids dividing by zero.
        double f = d.e.duration <= 0 ? 1 : std::min(1.0, static_cast<double>(ms - d.e.at) / static_cast<double>(d.e.duration));
        TouchEvent t{TouchPhase::moved, d.e.x1 + (d.e.x2 - d.e.x1) * f, d.e.y1 + (d.e.y2 - d.e.y1) * f, 0, 0, d.id};
        // The last call queues a move to the exact end point, then ended at the same place, even
        // when the frame falls past the end time.
        if (ms >= d.e.at + d.e.duration) {
            t.x = d.e.x2;
            t.y = d.e.y2;
            rt.queueTouch(t);
            t.phase = TouchPhase::ended;
        }
        rt.queueTouch(t);
    }
    // Same test as above, so exactly the drags just ended are dropped.
    std::erase_if(drags_, [ms](const ActiveDrag& d) { return ms >= d.e.at + d.e.duration; });

    // Nothing after an exit is started, even at the same time; drags and taps already begun still
    // go on if feed is called again.
    while (next_ < events_.size() && events_[next_].at <= ms && !exit_) {
        const ScriptEvent& e = events_[next_++];
        switch (e.kind) {
            // Scripted touches all share id 0, while taps and drags draw ids from 1 up, so they
            // never collide.
            case ScriptEvent::Kind::touch: rt.queueTouch({e.phase, e.x1, e.y1, e.x1, e.y1, 0}); break;
            case ScriptEvent::Kind::tap: {
                int id = nextTouchId_++;
                rt.queueTouch({TouchPhase::began, e.x1, e.y1, e.x1, e.y1, id});
                pendingTapEnds_.push_back({TouchPhase::ended, e.x1, e.y1, e.x1, e.y1, id});
                break;
            }
            case ScriptEvent::Kind::drag: {
                int id = nextTouchId_++;
                rt.queueTouch({TouchPhase::began, e.x1, e.y1, e.x1, e.y1, id});
                // The drag loop has already run in this call, so the first move comes with the
                // next feed.
                drags_.push_back({e, id});
                break;
            }
            case ScriptEvent::Kind::key: rt.queueKey({e.name, e.keyPhase}); break;
            case ScriptEvent::Kind::system:
                rt.queueSystem(e.system);
                if (e.system == SystemEventType::applicationExit) exit_ = true;
                break;
            case ScriptEvent::Kind::alert: rt.queueAlertAnswer(e.index); break;
            case ScriptEvent::Kind::screenshot: shots.emplace_back(e.name); break;
        }
    }
    return shots;
}

// Screenshots placed after an exit line count as left, since next_ never passes them.
std::vector<std::filesystem::path> ScriptPlayer::screenshotsLeft() const {
    std::vector<std::filesystem::path> left;
    for (std::size_t i = next_; i < events_.size(); ++i)
        if (events_[i].kind == ScriptEvent::Kind::screenshot) left.emplace_back(events_[i].name);
    return left;
}

}  // namespace eng
