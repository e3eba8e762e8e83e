// The runtime: owns the engine services and runs frames on a virtual clock of whole ms.
// Frame i (counting only frames while not suspended) starts at t = floor(i * 1000 / 60). One
// frame, in order: 1 input, 2 timers, 3 tweens, 4 physics step and its contact events,
// 5 frame listeners, 6 deferred work (scene changes), 7 drawing (when asked for).
// Everything runs on one thread. Work started while a scene is current belongs to that scene's
// scope and is cancelled when the scene is left.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/display.h"
#include "engine/events.h"
#include "engine/handle.h"
#include "engine/scene_manager.h"
#include "engine/timers.h"
#include "engine/tweens.h"

namespace eng {

class Audio;
class Documents;
class Fonts;
class ImageLibrary;
class PhysicsWorld;
class PlatformServices;
class Renderer;
class Alerts;

struct RuntimeOptions {
    std::filesystem::path assetsDir = "assets";
    std::filesystem::path documentsDir = "documents";
    bool echoConsole = true;
    bool tryAudioDevice = false;  // headless runs stay silent
    int outputWidth = 1366;       // pixels of the window or of headless screenshots
    int outputHeight = 768;
    uint64_t seed = 1;
};

// What is alive, for leak checks.
struct LiveCounts {
    std::size_t nodes = 0, bodies = 0, timers = 0, tweens = 0, frameListeners = 0, touchListeners = 0,
                keyListeners = 0, systemListeners = 0;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Console& console() { return console_; }
    Display& display() { return *display_; }
    ImageLibrary& images() { return *images_; }
    Fonts& fonts() { return *fonts_; }
    Audio& audio() { return *audio_; }
    Documents& documents() { return *documents_; }
    PhysicsWorld& physics() { return *physics_; }
    PlatformServices& platform() { return *platform_; }
    SceneManager& scenes() { return *scenes_; }
    Alerts& alerts() { return *alerts_; }
    const RuntimeOptions& options() const { return options_; }

    // Milliseconds of game time since start; frozen while suspended.
    int64_t now() const { return now_; }
    uint64_t framesRun() const { return framesRun_; }
    bool suspended() const { return suspended_; }
    // The generator behind every random number of the game, seeded from the options.
    std::mt19937_64& random() { return rng_; }
    // A uniform fraction in [0, 1) from the generator's top 53 bits.
    double randomFraction() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }

    // Timers and tweens in the current scope.
    TimerHandle timer(int64_t delayMs, std::function<void()> fn, int iterations = 1);
    TweenHandle tween(const NodePtr& target, TweenSpec spec);

    // Frame listeners run in registration order in step 5. One with an owner node stops for good
    // once that node is removed.
    ListenerHandle addFrameListener(std::function<void()> fn, std::weak_ptr<DisplayObject> owner = {});
    // Stage listeners get touches that no node stopped.
    ListenerHandle addStageTouchListener(std::function<bool(const TouchEvent&)> fn);
    // Every key listener hears every key event; one returning true consumes it, so the
    // platform's own handling of the key does not run. `outlivesScene` keeps the listener after
    // the scene is left (it is then never removed unless its handle is cancelled).
    ListenerHandle addKeyListener(std::function<bool(const KeyEvent&)> fn, bool outlivesScene = false);
    ListenerHandle addSystemListener(std::function<void(const SystemEvent&)> fn);

    // Touch focus: the later phases of touch `touchId` go to `node` only; ends with the touch.
    void setFocus(const NodePtr& node, int touchId);
    void releaseFocus(int touchId);
    bool hasFocus(int touchId) const;

    // Input, queued and dispatched in step 1 of the next frame.
    void queueTouch(const TouchEvent& e);
    void queueKey(const KeyEvent& e);
    void queueSystem(SystemEventType type);
    void queueAlertAnswer(int index);

    // Work to run in step 6 of this frame (or the next, outside a frame).
    void defer(std::function<void()> fn);

    // Runs one frame. Drawing happens only when `draw` is set and a renderer exists.
    void runFrame(bool draw = false);
    bool exitRequested() const { return exitRequested_; }
    // Makes an off-screen software renderer (headless) unless one exists; draws and saves a PNG.
    bool screenshot(const std::filesystem::path& file);
    // Uses `renderer` for drawing (the window loop).
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* renderer() { return renderer_.get(); }
    std::size_t textureBytes() const;

    ScopeId currentScope() const { return scope_; }
    LiveCounts liveCounts() const;

private:
    struct Listener {
        std::shared_ptr<PendingRecord> rec;
        std::function<void()> frame;
        std::function<bool(const TouchEvent&)> touch;
        std::function<bool(const KeyEvent&)> key;
        std::function<void(const SystemEvent&)> system;
        std::weak_ptr<DisplayObject> owner;
        bool hasOwner = false;
    };
    struct QueuedInput {
        enum class Kind { touch, key, system, alert } kind;
        TouchEvent touch;
        KeyEvent key;
        SystemEventType system{};
        int alertIndex = 0;
    };
    ListenerHandle addListener(std::vector<Listener>& list, Listener l, bool scoped = true);
    void releaseScope(ScopeId scope);
    void dispatchInput(const QueuedInput& in);
    void dispatchTouch(const TouchEvent& e);
    void dispatchTap(const TouchEvent& ended);
    // Every key listener hears every key event; true when one of them consumed it.
    bool dispatchKey(const KeyEvent& e);
    void dispatchSystem(SystemEventType type);
    void runFrameListeners();
    void draw();
    static void prune(std::vector<Listener>& list);

    RuntimeOptions options_;
    Console console_;
    std::mt19937_64 rng_;
    std::unique_ptr<ImageLibrary> images_;
    std::shared_ptr<Fonts> fonts_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Documents> documents_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<PlatformServices> platform_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Alerts> alerts_;
    std::unique_ptr<Renderer> renderer_;
    Timers timers_;
    Tweens tweens_;
    std::vector<Listener> frameListeners_, touchListeners_, keyListeners_, systemListeners_;
    std::deque<QueuedInput> input_;
    std::vector<std::function<void()>> deferred_;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    std::map<int, TouchEvent> touchStarts_;
    ScopeId scope_ = 0;
    int64_t now_ = 0;
    uint64_t activeFrames_ = 0;
    uint64_t framesRun_ = 0;
    bool suspended_ = false;
    bool exitRequested_ = false;
};

}  // namespace eng
