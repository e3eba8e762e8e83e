/*
 * Drives a Runtime frame by frame, from a merged event list or from live SDL events. In both loops
 * input goes in first, then one runFrame call, and only then the check of exitRequested, so an
 * exit asked for during a frame lets that frame finish. The headless run derives its time from the
 * frame number and collects failures in an exit status. The window run owns the SDL window and
 * lends it to the renderer held by the Runtime, which therefore has to go before the window does.
 */
#include "engine/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/fonts.h"
#include "engine/image_library.h"
#include "engine/input_script.h"
#include "engine/platform_services.h"
#include "engine/regular_file.h"
#include "engine/renderer.h"
#include "engine/runtime.h"

namespace eng {

int runHeadless(Runtime& rt, const CommandLine& cl) {
    std::vector<ScriptEvent> events;
    if (cl.script) {
        FileRead script = readRegularFile(*cl.script, maxScriptBytes);
        if (script.status != FileRead::Status::ok) {
            rt.console().print("cannot read script", cl.script->string(), script.error);
            return 1;
        }
        ParsedScript parsed = parseScript(script.text);
        if (!parsed.error.empty()) {
            rt.console().print("bad script", parsed.error);
            return 1;
        }
        events = std::move(parsed.events);
    }
    // Command-line screenshots become ordinary script events, so one player handles both kinds.
    // They are appended after the script's own events.
    for (const auto& [ms, file] : cl.screenshots) {
        ScriptEvent e{};
        e.kind = ScriptEvent::Kind::screenshot;
        e.at = ms;
        e.name = file.string();
        events.push_back(e);
    }
    // Stable, so events with equal times keep their order: script lines as written, then
    // command-line screenshots.
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
    ScriptPlayer player(std::move(events));
    int status = 0;
    for (int64_t i = 0; i < cl.frames; ++i) {
        // Computed from the frame number instead of adding a rounded step, so rounding never
        // builds up: frames 0, 1, 2, 3 fall at 0, 16, 33, 50 ms, and frame 60 at exactly 1000.
        int64_t ms = i * 1000 / 60;
        // Feeding comes before the frame and the returned screenshots are written after it, so a
        // picture shows the frame that its time falls on. A failed write sets the status but does
        // not stop the run.
        auto shots = player.feed(rt, ms);
        rt.runFrame(false);
        for (const auto& file : shots)
            if (!rt.screenshot(file)) {
                rt.console().print("cannot write screenshot", file.string());
                status = 1;
            }
        // Tested after the screenshots, so those due on the exit frame are still written.
        if (player.exitReached() || rt.exitRequested()) break;
    }
    // A screenshot due after the run's end (past the last frame or an exit) was asked for all the
    // same: the run did not do what it was told.
    for (const auto& file : player.screenshotsLeft()) {
        rt.console().print("screenshot not taken, the run ended before it", file.string());
        status = 1;
    }
    return status;
}

namespace {
// Lower-cases SDL's own key name, so "Left" becomes "left". The lambda takes unsigned char because
// tolower is undefined for negative values, which bytes of a non-ASCII name could be.
std::string keyName(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}
}  // namespace

int runWindow(Runtime& rt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        rt.console().print("cannot start video", SDL_GetError());
        return 1;
    }
    // Without these two hints SDL may synthesise mouse events from touches and the reverse, and
    // one press would arrive twice under different ids.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_Window* window = SDL_CreateWindow("Brakel vs Tovin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          rt.options().outputWidth, rt.options().outputHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        rt.console().print("cannot open window", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    rt.setRenderer(Renderer::createForWindow(window, rt.images(), rt.fonts()));
    rt.platform().setRealWindow(true);
    if (!rt.renderer()) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    // Window points -> content units, through the renderer's pixel letterbox.
    auto toContent = [&](int wx, int wy) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        double px = wx * static_cast<double>(rt.renderer()->outputWidth()) / ww;
        double py = wy * static_cast<double>(rt.renderer()->outputHeight()) / wh;
        return rt.renderer()->letterbox().toContent({px, py});
    };
    bool mouseDown = false;
    const int mouseTouch = 0;
    double next = static_cast<double>(SDL_GetTicks64());
    bool running = true;
    while (running) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    // Only queued: the loop goes on until the Runtime reports exitRequested after
                    // a frame.
                    rt.queueSystem(SystemEventType::applicationExit);
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) rt.queueSystem(SystemEventType::applicationSuspend);
                    // SDL also sends RESTORED when a maximised window returns to normal size,
                    // hence the check for a suspended Runtime.
                    if (ev.window.event == SDL_WINDOWEVENT_RESTORED && rt.suspended())
                        rt.queueSystem(SystemEventType::applicationResume);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) {
                        Vec2 p = toContent(ev.button.x, ev.button.y);
                        rt.queueTouch({TouchPhase::began, p.x, p.y, p.x, p.y, mouseTouch});
                        mouseDown = true;
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // Motion counts as a touch only while the left button is held; hovering sends
                    // nothing.
                    if (mouseDown) {
                        Vec2 p = toContent(ev.motion.x, ev.motion.y);
                        rt.queueTouch({TouchPhase::moved, p.x, p.y, 0, 0, mouseTouch});
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        Vec2 p = toContent(ev.button.x, ev.button.y);
                        rt.queueTouch({TouchPhase::ended, p.x, p.y, 0, 0, mouseTouch});
                        mouseDown = false;
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int ww = 1, wh = 1;
                    SDL_GetWindowSize(window, &ww, &wh);
                    // SDL gives finger positions as fractions of the window, so they are scaled to
                    // window points before toContent.
                    Vec2 p = toContent(static_cast<int>(ev.tfinger.x * ww), static_cast<int>(ev.tfinger.y * wh));
                    TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::began
                                       : ev.type == SDL_FINGERUP ? TouchPhase::ended
                                                                 : TouchPhase::moved;
                    // The result lies in 1 to 1999, so a finger never shares id 0 with the mouse;
                    // finger 5 becomes 1005.
                    rt.queueTouch({phase, p.x, p.y, p.x, p.y, 1000 + static_cast<int>(ev.tfinger.fingerId % 1000)});
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Auto-repeat of a held key is dropped, leaving one down and one up per press.
                    if (!ev.key.repeat)
                        rt.queueKey({keyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN ? KeyPhase::down : KeyPhase::up});
                    break;
                default: break;
            }
        }
        rt.runFrame(true);
        if (rt.exitRequested()) running = false;
        // Pace at 60 frames a second; wall time never enters the game itself.
        next += 1000.0 / 60;
        double now = static_cast<double>(SDL_GetTicks64());
        if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
        else if (now - next > 100) next = now;  // fell far behind: do not race to catch up
    }
    // Drops the renderer while its window still exists.
    rt.setRenderer(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

}  // namespace eng
