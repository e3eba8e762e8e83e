/*
 * Runs the game frame by frame on a clock derived from the number of active frames. The queue
 * functions only store input; runFrame dispatches it first, then advances the timed systems, runs
 * deferred work, applies scene changes and draws. Timers, tweens and scoped listeners are tagged
 * with the current scope_, and releaseScope ends whatever carries a given tag. Listener entries
 * share a record with their handle, so cancelling only marks the record and the entry is erased
 * later by prune.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/alerts.h"
#include "engine/audio.h"
#include "engine/documents.h"
#include "engine/fonts.h"
#include "engine/image_library.h"
#include "engine/physics_world.h"
#include "engine/platform_services.h"
#include "engine/renderer.h"

namespace eng {

namespace {
// A press and release closer than this (content units) make a tap.
constexpr double tapSlop = 10;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), console_(options_.echoConsole), rng_(options_.seed) {
    images_ = std::make_unique<ImageLibrary>(options_.assetsDir, console_);
    fonts_ = std::make_shared<Fonts>();
    display_ = std::make_unique<Display>(*images_, fonts_);
    // The clock reads now_ through this at each call, so it follows the frame time; it also ties
    // the callback to this object's address.
    display_->setClock([this] { return now_; });
    audio_ = std::make_unique<Audio>(options_.assetsDir, console_, options_.tryAudioDevice);
    audio_->setClock([this] { return now_; });
    documents_ = std::make_unique<Documents>(options_.documentsDir, &console_);
    physics_ = std::make_unique<PhysicsWorld>();
    platform_ = std::make_unique<PlatformServices>(console_);
    // The scene manager drives scopes through these two callbacks: the first ends what belongs to
    // a scope, the second sets the scope that new timers, tweens and listeners are tagged with.
    scenes_ = std::make_unique<SceneManager>([this](ScopeId s) { releaseScope(s); },
                                             [this](ScopeId s) { scope_ = s; });
    alerts_ = std::make_unique<Alerts>(*display_);
}

Runtime::~Runtime() {
    // Bodies refer to nodes; stop the world before the tree goes.
    physics_->stop();
}

TimerHandle Runtime::timer(int64_t delayMs, std::function<void()> fn, int iterations) {
    return timers_.start(now_, delayMs, std::move(fn), iterations, scope_);
}

TweenHandle Runtime::tween(const NodePtr& target, TweenSpec spec) {
    return tweens_.start(now_, target, std::move(spec), scope_);
}

ListenerHandle Runtime::addListener(std::vector<Listener>& list, Listener l, bool scoped) {
    l.rec = std::make_shared<PendingRecord>();
    // An unscoped listener is tagged 0 instead of the current scope, so releasing a scene's
    // nonzero scope leaves it alone.
    l.rec->scope = scoped ? scope_ : 0;
    ListenerHandle h(l.rec);
    list.push_back(std::move(l));
    return h;
}

ListenerHandle Runtime::addFrameListener(std::function<void()> fn, std::weak_ptr<DisplayObject> owner) {
    Listener l;
    l.frame = std::move(fn);
    // An expired weak pointer alone can't tell a listener that never had an owner from one whose
    // owner has gone. This flag can: the first keeps running, the second is cancelled by
    // runFrameListeners.
    l.hasOwner = !owner.expired();
    l.owner = std::move(owner);
    return addListener(frameListeners_, std::move(l));
}

ListenerHandle Runtime::addStageTouchListener(std::function<bool(const TouchEvent&)> fn) {
    Listener l;
    l.touch = std::move(fn);
    return addListener(touchListeners_, std::move(l));
}

ListenerHandle Runtime::addKeyListener(std::function<bool(const KeyEvent&)> fn, bool outlivesScene) {
    Listener l;
    l.key = std::move(fn);
    return addListener(keyListeners_, std::move(l), !outlivesScene);
}

ListenerHandle Runtime::addSystemListener(std::function<void(const SystemEvent&)> fn) {
    Listener l;
    l.system = std::move(fn);
    return addListener(systemListeners_, std::move(l));
}

void Runtime::prune(std::vector<Listener>& list) {
    std::erase_if(list, [](const Listener& l) { return !l.rec->live(); });
}

void Runtime::releaseScope(ScopeId scope) {
    timers_.releaseScope(scope);
    tweens_.releaseScope(scope);
    for (auto* list : {&frameListeners_, &touchListeners_, &keyListeners_, &systemListeners_}) {
        // Records are marked before the entries are erased, because a dispatch in progress may be
        // walking a snapshot that shares them; the mark makes it skip these listeners.
        for (auto& l : *list)
            if (l.rec->scope == scope) l.rec->cancelled = true;
        prune(*list);
    }
}

void Runtime::setFocus(const NodePtr& node, int touchId) {
    // A null or removed node leaves an earlier focus for this touch in place; releaseFocus is what
    // clears it.
    if (node && !node->removed()) focus_[touchId] = node;
}

void Runtime::releaseFocus(int touchId) { focus_.erase(touchId); }

bool Runtime::hasFocus(int touchId) const {
    auto it = focus_.find(touchId);
    return it != focus_.end() && !it->second.expired();
}

void Runtime::queueTouch(const TouchEvent& e) {
    QueuedInput in{QueuedInput::Kind::touch, e, {}, {}, 0};
    input_.push_back(in);
}

void Runtime::queueKey(const KeyEvent& e) {
    QueuedInput in{QueuedInput::Kind::key, {}, e, {}, 0};
    input_.push_back(in);
}

void Runtime::queueSystem(SystemEventType type) {
    QueuedInput in{QueuedInput::Kind::system, {}, {}, type, 0};
    input_.push_back(in);
}

void Runtime::queueAlertAnswer(int index) {
    QueuedInput in{QueuedInput::Kind::alert, {}, {}, {}, index};
    input_.push_back(in);
}

void Runtime::defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

void Runtime::dispatchInput(const QueuedInput& in) {
    switch (in.kind) {
        case QueuedInput::Kind::touch: dispatchTouch(in.touch); break;
        case QueuedInput::Kind::key:
            // The platform's own handling of the back key, as on a phone: it leaves the application.
            if (!dispatchKey(in.key) && in.key.keyName == "back" && in.key.phase == KeyPhase::down)
                dispatchSystem(SystemEventType::applicationExit);
            break;
        case QueuedInput::Kind::system: dispatchSystem(in.system); break;
        case QueuedInput::Kind::alert: alerts_->answer(in.alertIndex); break;
    }
}

namespace {
// Nodes under `p` that have a touch (or tap) listener, top-most first.
void collectHits(const NodePtr& node, Vec2 p, bool tap, std::vector<NodePtr>& out) {
    // A removed, hidden or fully transparent group ends the search for its whole subtree.
    if (node->removed() || !node->isVisible() || node->alpha() <= 0) return;
    if (node->kind() == NodeKind::group) {
        const auto& kids = static_cast<const Group&>(*node).children();
        // Children are visited last to first, since later ones are drawn on top, and before the
        // group itself, so a child gets the event ahead of its parent. They are tested even where
        // the group's own hitTest fails.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(*it, p, tap, out);
    }
    bool listens = tap ? static_cast<bool>(node->tapListener()) : static_cast<bool>(node->touchListener());
    if (listens && node->hitTest(p)) out.push_back(node);
}
}  // namespace

// Delivers a touch to the first taker in a fixed order: an open alert, the node holding this
// touch's focus, the nodes under the point, then the stage listeners if no node handled it. A tap
// may follow when the touch ends.
void Runtime::dispatchTouch(const TouchEvent& raw) {
    TouchEvent e = raw;
    if (e.phase == TouchPhase::began) {
        // The start is kept per touch id until the touch ends, so later phases can report where it
        // began.
        touchStarts_[e.id] = e;
    } else if (auto it = touchStarts_.find(e.id); it != touchStarts_.end()) {
        e.xStart = it->second.x;
        e.yStart = it->second.y;
    } else {
        return;  // later phases of a touch that never began
    }
    if (e.phase == TouchPhase::began) {
        e.xStart = e.x;
        e.yStart = e.y;
    }
    bool ending = e.phase == TouchPhase::ended || e.phase == TouchPhase::cancelled;

    if (alerts_->isOpen()) {
        alerts_->touch(e);
    } else if (auto f = focus_.find(e.id); f != focus_.end() && e.phase != TouchPhase::began) {
        // Once a focus entry exists, the event goes no further, even if the node is gone or has no
        // listener. The listener's result is ignored.
        NodePtr node = f->second.lock();
        if (node && !node->removed() && node->touchListener()) {
            // A copy is called, so the handler may replace or clear the node's listener while it
            // runs.
            auto listener = node->touchListener();
            listener(e);
        }
    } else {
        std::vector<NodePtr> hits;
        collectHits(display_->stage(), {e.x, e.y}, false, hits);
        bool handled = false;
        for (const auto& node : hits) {
            // An earlier handler in this loop may have removed the node or its listener since the
            // hits were collected.
            if (node->removed() || !node->touchListener()) continue;
            auto listener = node->touchListener();
            if (listener(e)) {
                handled = true;
                break;
            }
        }
        if (!handled) {
            prune(touchListeners_);
            // Handlers may add or cancel listeners, which would disturb a loop over the list
            // itself. New ones wait for the next event; cancelled ones are skipped through the
            // shared record.
            auto snapshot = touchListeners_;
            for (auto& l : snapshot)
                if (l.rec->live() && l.touch(e)) break;
        }
    }
    if (ending) {
        // Cleared only after delivery, so the focused node still receives the final phase.
        focus_.erase(e.id);
        touchStarts_.erase(e.id);
        // Only the distance from start to end counts, not the path: (100,100) to (106,108) is
        // exactly 10 and still taps. A cancelled touch never does, nor one that leaves an alert
        // open.
        if (e.phase == TouchPhase::ended && !alerts_->isOpen() &&
            std::hypot(e.x - e.xStart, e.y - e.yStart) <= tapSlop)
            dispatchTap(e);
    }
}

void Runtime::dispatchTap(const TouchEvent& ended) {
    std::vector<NodePtr> hits;
    // Hits are collected afresh for tap listeners, so a tap is sent even if a touch listener
    // handled the same touch.
    collectHits(display_->stage(), {ended.x, ended.y}, true, hits);
    TapEvent tap{ended.x, ended.y, 1};
    for (const auto& node : hits) {
        if (node->removed() || !node->tapListener()) continue;
        auto listener = node->tapListener();
        if (listener(tap)) break;
    }
}

// Unlike touches, a key goes to every listener still live at its turn; consuming it doesn't stop
// the others, and only affects the result.
bool Runtime::dispatchKey(const KeyEvent& e) {
    prune(keyListeners_);
    auto snapshot = keyListeners_;
    bool consumed = false;
    for (auto& l : snapshot)
        if (l.rec->live()) consumed |= l.key(e);
    return consumed;
}

void Runtime::dispatchSystem(SystemEventType type) {
    // Resume clears the flag before its listeners run, while suspend sets it after them.
    if (type == SystemEventType::applicationResume) suspended_ = false;
    prune(systemListeners_);
    auto snapshot = systemListeners_;
    SystemEvent e{type};
    for (auto& l : snapshot)
        if (l.rec->live()) l.system(e);
    if (type == SystemEventType::applicationSuspend) suspended_ = true;
    if (type == SystemEventType::applicationExit) exitRequested_ = true;
}

void Runtime::runFrameListeners() {
    prune(frameListeners_);
    auto snapshot = frameListeners_;
    for (auto& l : snapshot) {
        if (!l.rec->live()) continue;
        if (l.hasOwner) {
            auto owner = l.owner.lock();
            if (!owner || owner->removed()) {
                // Marked rather than erased, as this loop walks a snapshot; the prune at the next
                // run drops the entry.
                l.rec->cancelled = true;
                continue;
            }
        }
        l.frame();
    }
}

void Runtime::runFrame(bool drawFrame) {
    ++framesRun_;
    // Computing time from the count keeps rounding from adding up: frames 0 to 3 give 0, 16, 33
    // and 50 ms. Suspended frames don't count, so timers don't jump ahead on resume.
    if (!suspended_) now_ = static_cast<int64_t>(activeFrames_ * 1000 / 60);

    // 1. input
    while (!input_.empty()) {
        QueuedInput in = input_.front();
        input_.pop_front();
        dispatchInput(in);
    }
    // Tested after the input, so a suspend or resume takes effect in the frame that delivers it.
    if (!suspended_) {
        // 2. timers, 3. tweens, 4. physics, 5. frame listeners
        timers_.fireDue(now_);
        tweens_.advance(now_);
        physics_->step();
        runFrameListeners();
        ++activeFrames_;
    }
    // 6. deferred work, then scene changes
    auto work = std::move(deferred_);
    // A moved-from container has no guaranteed content, hence the clear. Work deferred by one of
    // these functions lands in the emptied list and waits for the next frame.
    deferred_.clear();
    for (auto& fn : work) fn();
    scenes_->applyPending();
    alerts_->keepOnTop();
    // 7. drawing
    if (drawFrame && renderer_) draw();
}

void Runtime::draw() {
    auto outlines = physics_->outlines();
    renderer_->draw(*display_->stage(), outlines, physics_->drawMode() != PhysicsWorld::DrawMode::debug);
    renderer_->present();
}

bool Runtime::screenshot(const std::filesystem::path& file) {
    // The software renderer made here is kept, so later calls to runFrame with drawFrame set draw
    // into it too.
    if (!renderer_) renderer_ = Renderer::createSoftware(options_.outputWidth, options_.outputHeight, *images_, *fonts_);
    if (!renderer_) return false;
    auto outlines = physics_->outlines();
    renderer_->draw(*display_->stage(), outlines, physics_->drawMode() != PhysicsWorld::DrawMode::debug);
    return renderer_->savePng(file);
}

void Runtime::setRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }

std::size_t Runtime::textureBytes() const { return renderer_ ? renderer_->textureBytes() : 0; }

LiveCounts Runtime::liveCounts() const {
    // Cancelled entries can stay in a list until the next prune, so the list's size would count
    // too many.
    auto live = [](const std::vector<Listener>& list) {
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const Listener& l) { return l.rec->live(); }));
    };
    LiveCounts c;
    c.nodes = countNodes(*display_->stage());
    c.bodies = physics_->bodyCount();
    c.timers = timers_.pendingCount();
    c.tweens = tweens_.pendingCount();
    c.frameListeners = live(frameListeners_);
    c.touchListeners = live(touchListeners_);
    c.keyListeners = live(keyListeners_);
    c.systemListeners = live(systemListeners_);
    return c;
}

}  // namespace eng
