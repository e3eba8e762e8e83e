// The two ways to run frames: the headless runner (as fast as it can, on the virtual clock,
// fed by an input script) and the window loop (a real window paced at 60 frames a second,
// mouse as touch, Escape as the back key, minimise/restore as suspend/resume).
#pragma once

#include "engine/command_line.h"

namespace eng {

class Runtime;

// Runs `cl.frames` frames (or until an exit line); 0 on success, 1 when the script cannot be
// read (missing, not a regular file, over maxScriptBytes) or is bad, or a screenshot could not
// be written or was due after the run's end (one console line names each).
int runHeadless(Runtime& runtime, const CommandLine& cl);
// Runs until the window is closed. 0 on success, 1 when no window could be made.
int runWindow(Runtime& runtime);

}  // namespace eng
