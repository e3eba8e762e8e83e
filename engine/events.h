// Input and system events as delivered to listeners. Coordinates are content units; touches
// outside the 1024 x 768 content area (in the letterbox margins) are delivered too.
#pragma once

#include <memory>
#include <string>

namespace eng {

class DisplayObject;

enum class TouchPhase { began, moved, ended, cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::began;
    double x = 0, y = 0;            // current point
    double xStart = 0, yStart = 0;  // where the touch began
    int id = 0;                     // stays the same for every phase of one touch
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
};

enum class KeyPhase { down, up };

struct KeyEvent {
    std::string keyName;  // lower-case key name; Escape is "back"
    KeyPhase phase = KeyPhase::down;
};

enum class SystemEventType { applicationStart, applicationSuspend, applicationResume, applicationExit };

struct SystemEvent {
    SystemEventType type = SystemEventType::applicationStart;
};

const char* phaseName(TouchPhase p);
const char* phaseName(KeyPhase p);

}  // namespace eng
