// Shared harness of the level tests: a silent runtime on the generated assets and a fresh
// documents folder, a started App, and helpers to jump into a level, run the virtual clock,
// inject touches, find nodes and read what was printed and played.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "classes/ParticleZindle.h"
#include "engine/audio.h"
#include "engine/documents.h"
#include "engine/display.h"
#include "engine/physics_world.h"
#include "engine/runtime.h"
#include "level/level1.h"

namespace leveltest {

inline std::filesystem::path freshDocumentsDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("bvt-level-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A scene with nothing in it, to leave a level for without starting another scene's work.
class EmptyScene : public eng::Scene {
public:
    explicit EmptyScene(eng::Runtime& rt) : rt_(rt) {}
    eng::GroupPtr create() override { return rt_.display().newGroup(); }

private:
    eng::Runtime& rt_;
};

inline constexpr const char* emptySceneName = "test-empty";

class LevelHarness {
public:
    explicit LevelHarness(uint64_t seed = 1)
        : docs_(freshDocumentsDir()),
          rt(eng::RuntimeOptions{BVT_ASSETS_DIR, docs_, false, false, 1366, 768, seed}),
          app(std::make_unique<app::App>(rt)) {
        app->start();
        rt.scenes().registerScene(emptySceneName, [this] { return std::make_unique<EmptyScene>(rt); });
    }
    ~LevelHarness() {
        // Leave the current scene while the App is still alive: the level's clean needs it.
        leaveScene();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(docs_, ec);
    }
    LevelHarness(const LevelHarness&) = delete;
    LevelHarness& operator=(const LevelHarness&) = delete;

    const std::filesystem::path& docs() const { return docs_; }

    // Sets player.currentLevel and enters "level1" directly; returns after the frame that built
    // it. `enteredAt` is that frame's time, from which the level's timers count.
    void enterLevel(int levelNumber) {
        app->player.currentLevel = levelNumber;
        rt.scenes().gotoScene("level1");
        rt.runFrame();
        enteredAt = rt.now();
    }
    // Leaves whatever scene is current for an empty one (runs the outgoing clean).
    void leaveScene() {
        if (rt.scenes().currentName() == emptySceneName) return;
        rt.scenes().gotoScene(emptySceneName);
        rt.runFrame();
    }
    // The running level, or nullptr when another scene is current.
    level::Level1* level() { return dynamic_cast<level::Level1*>(rt.scenes().current()); }
    level::Level1& lvl() {
        level::Level1* l = level();
        if (!l) throw std::runtime_error("no level scene is current");
        return *l;
    }

    // The time of the first frame at or after `t` ms: frame i starts at floor(i * 1000 / 60), so
    // work due at t runs in that frame.
    static int64_t frameAt(int64_t t) {
        int64_t i = t * 60 / 1000;
        while (i * 1000 / 60 < t) ++i;
        return i * 1000 / 60;
    }
    // Runs frames until one with time >= t (virtual ms) has run.
    void runUntil(int64_t t) {
        while (rt.now() < t) rt.runFrame();
    }
    // The time of the next frame to run (the tests never suspend the runtime).
    int64_t nextFrameTime() const { return static_cast<int64_t>(rt.framesRun()) * 1000 / 60; }
    // Runs frames as long as the next one would start before t: afterwards the last frame run
    // is the last one before t.
    void runBefore(int64_t t) {
        while (nextFrameTime() < t) rt.runFrame();
    }
    // Runs frames covering `ms` more milliseconds.
    void runMs(int64_t ms) { runUntil(rt.now() + ms); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.runFrame();
    }
    // Runs frames until `done` holds, at most `maxMs`; returns whether it held.
    bool runUntilTrue(const std::function<bool()>& done, int64_t maxMs = 10000) {
        const int64_t end = rt.now() + maxMs;
        while (!done()) {
            if (rt.now() >= end) return false;
            rt.runFrame();
        }
        return true;
    }
    // Enters a level and runs until its first shot is armed (projectile on the slingshot, drag
    // taken) and the first round's pan has brought the world to x 0, so that world and content
    // coordinates agree.
    void enterLevelArmed(int levelNumber) {
        enterLevel(levelNumber);
        ASSERT_TRUE(runUntilTrue(
            [this] { return level() && level()->shotArmed && level()->worldGroup->x() == 0; }, 5000));
    }

    // The projectile's body (nullptr once physics stopped).
    eng::Body* projectileBody() { return rt.physics().body(*lvl().projectile); }
    // The content point where world point (wx, wy) is shown by the camera.
    eng::Vec2 worldToContent(double wx, double wy) { return lvl().worldGroup->localToContent().apply({wx, wy}); }

    // Queues one touch event (content coordinates) and runs one frame to dispatch it.
    void touch(eng::TouchPhase phase, double x, double y, int id = 1) {
        queueTouch(phase, x, y, id);
        rt.runFrame();
    }
    void queueTouch(eng::TouchPhase phase, double x, double y, int id = 1) { rt.queueTouch({phase, x, y, x, y, id}); }
    // Began at (x1, y1), a move every frame along the line for `steps` frames, then ended (or
    // cancelled) at (x2, y2) in the next frame.
    void drag(double x1, double y1, double x2, double y2, int steps = 10, bool cancel = false, int id = 1) {
        touch(eng::TouchPhase::began, x1, y1, id);
        for (int i = 1; i <= steps; ++i) {
            double f = static_cast<double>(i) / steps;
            touch(eng::TouchPhase::moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f, id);
        }
        touch(cancel ? eng::TouchPhase::cancelled : eng::TouchPhase::ended, x2, y2, id);
    }

    // Every node below `root` (depth first, back to front) for which `pred` holds.
    static std::vector<eng::NodePtr> findNodes(const eng::NodePtr& root,
                                               const std::function<bool(const eng::DisplayObject&)>& pred) {
        std::vector<eng::NodePtr> out;
        collect(root, pred, out);
        return out;
    }
    // Images (not sprites) of `file` below `root`.
    static std::vector<std::shared_ptr<eng::Image>> findImages(const eng::NodePtr& root, const std::string& file) {
        std::vector<std::shared_ptr<eng::Image>> out;
        for (auto& n : findNodes(root, [&file](const eng::DisplayObject& d) {
                 return d.kind() == eng::NodeKind::image && static_cast<const eng::Image&>(d).file() == file;
             }))
            out.push_back(std::static_pointer_cast<eng::Image>(n));
        return out;
    }
    std::vector<eng::NodePtr> findOnStage(const std::function<bool(const eng::DisplayObject&)>& pred) {
        return findNodes(rt.display().stage(), pred);
    }

    // What was printed and played.
    const std::vector<std::string>& consoleLines() { return rt.console().lines(); }
    std::size_t consoleCount(const std::string& line) { return rt.console().count(line); }
    const std::vector<eng::PlayRecord>& plays() { return rt.audio().plays(); }
    std::size_t playsOf(const std::string& file) {
        std::size_t n = 0;
        for (const auto& p : plays()) n += p.file == file ? 1 : 0;
        return n;
    }

    // Writes a PNG of the current frame (1366 x 768 window, letterboxed content).
    bool screenshot(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        return rt.screenshot(file);
    }

private:
    static void collect(const eng::NodePtr& node, const std::function<bool(const eng::DisplayObject&)>& pred,
                        std::vector<eng::NodePtr>& out) {
        if (!node || node->removed()) return;
        if (pred(*node)) out.push_back(node);
        if (node->kind() == eng::NodeKind::group || node->kind() == eng::NodeKind::sprite) {
            if (auto* g = dynamic_cast<const eng::Group*>(node.get()))
                for (const auto& c : g->children()) collect(c, pred, out);
        }
    }

    std::filesystem::path docs_;

public:
    eng::Runtime rt;
    std::unique_ptr<app::App> app;
    int64_t enteredAt = 0;
};

// gtest fixture over the harness.
class LevelTest : public ::testing::Test, public LevelHarness {};

// ---- pieces, blows, taps and timing checks ----
// The pieces of the running level still standing that take blows: monsters, or breakable
// non-monster pieces. (The world settling at the start may already have destroyed some.)
inline std::vector<std::shared_ptr<level::Piece>> monstersOf(const level::Level1& l) {
    std::vector<std::shared_ptr<level::Piece>> out;
    for (const auto& p : l.pieces)
        if (p->spec && level::isMonsterKind(p->spec->kind) && !p->isHit) out.push_back(p);
    return out;
}
inline std::vector<std::shared_ptr<level::Piece>> breakablesOf(const level::Level1& l) {
    std::vector<std::shared_ptr<level::Piece>> out;
    for (const auto& p : l.pieces)
        if (p->spec && !level::isMonsterKind(p->spec->kind) && p->spec->breakable && !p->isHit) out.push_back(p);
    return out;
}
// A post-collision event of `force` as the physics world reports it to `self`.
inline eng::PostCollisionEvent blow(double force, const eng::NodePtr& self = nullptr) {
    return eng::PostCollisionEvent{force, 0, self, nullptr};
}
// A touch that begins and ends at one point, in two frames.
inline void tapAt(LevelHarness& h, double x, double y, int id = 7) {
    h.touch(eng::TouchPhase::began, x, y, id);
    h.touch(eng::TouchPhase::ended, x, y, id);
}
// Taps the middle of a node as drawn (content coordinates).
inline void tapNode(LevelHarness& h, const eng::DisplayObject& node, int id = 7) {
    const eng::Box b = node.contentBounds();
    tapAt(h, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, id);
}
// Launches the armed projectile where it rests, with the world paused so that it stays there:
// the launch's own effects (pause button hidden, shot no longer armed) without a flight.
inline void launchInPlace(LevelHarness& h) {
    h.rt.physics().pause();
    tapNode(h, *h.lvl().projectile);
}
// Runs frames up to time `t` and checks that `happened` is false on every frame before `t` and
// true on the first frame at or after it.
inline ::testing::AssertionResult happensAt(LevelHarness& h, int64_t t, const std::function<bool()>& happened) {
    while (h.rt.now() < t) {
        if (happened()) return ::testing::AssertionFailure() << "already at " << h.rt.now() << " ms, before " << t;
        h.rt.runFrame();
    }
    if (!happened()) return ::testing::AssertionFailure() << "not yet at " << h.rt.now() << " ms (due " << t << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace leveltest
