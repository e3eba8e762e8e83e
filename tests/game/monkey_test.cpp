// The monkey: random touches, drags, taps on every button, keys, suspend/resume and alert answers
// over all scenes. After every frame the "player" file, when present, parses as a valid profile.
// BVT_MONKEY_FRAMES sets the frames per seed (the CI run is short; the long run is done by hand).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/player_profile.h"
#include "app/shell_fixture.h"
#include "engine/alerts.h"
#include "engine/button.h"
#include "engine/documents.h"

namespace {

// Everything a player can press: buttons, level eggs, the projectile.
void collectPressable(const eng::NodePtr& node, std::vector<eng::NodePtr>& out) {
    // Returning here also skips the node's children, so a button inside a hidden or fully
    // transparent group is not collected even if it is visible itself.
    if (node->removed() || !node->isVisible() || node->alpha() <= 0) return;
    if (node->touchListener() || node->tapListener()) out.push_back(node);
    if (node->kind() == eng::NodeKind::group)
        for (const auto& c : static_cast<const eng::Group&>(*node).children()) collectPressable(c, out);
}

// Plays one random player. Each step queues input and runs a single frame, and a gesture's last
// event waits in pendingEnds_ for the next step, so every touch spans two frames.
class Monkey {
public:
    Monkey(shell_test::Game& g, uint64_t seed) : g_(g), rng_(seed) {}

    void step() {
        auto& rt = *g_.rt;
        // Ends are queued and cleared before a new gesture is picked; otherwise a touch begun in
        // this step would also end in it.
        if (!pendingEnds_.empty()) {
            for (const auto& e : pendingEnds_) rt.queueTouch(e);
            pendingEnds_.clear();
        }
        if (rt.alerts().isOpen() && chance(0.05)) rt.queueAlertAnswer(1 + int(rng_() % 2));
        // One draw picks the action by bands: 3% button tap, 2% tap anywhere, 1% pull, 1% swipe,
        // 0.2% key, 0.15% suspend. In the remaining 92.65% of steps no new action starts.
        double r = fraction();
        if (r < 0.03) {
            tapButton();
        } else if (r < 0.05) {
            // x runs from -188 to 1212, so taps also land beyond both ends of the 0 to 1024 range
            // the swipes use.
            tap(fraction() * 1400 - 188, fraction() * 768);
        } else if (r < 0.06) {
            // Pull the projectile back and let go somewhere behind the slingshot.
            int id = nextId_++;
            double ex = 40 + fraction() * 240, ey = 320 + fraction() * 290;
            rt.queueTouch({eng::TouchPhase::began, 210, 518, 210, 518, id});
            // The move stops halfway to the release point: for a release at (60, 600) it goes to
            // (135, 559).
            rt.queueTouch({eng::TouchPhase::moved, (210 + ex) / 2, (518 + ey) / 2, 0, 0, id});
            pendingEnds_.push_back({chance(0.2) ? eng::TouchPhase::cancelled : eng::TouchPhase::ended, ex, ey, 0, 0, id});
        } else if (r < 0.07) {
            // A swipe across the sky, either way.
            int id = nextId_++;
            double x0 = fraction() * 1024, x1 = fraction() * 1024;
            rt.queueTouch({eng::TouchPhase::began, x0, 200, x0, 200, id});
            rt.queueTouch({eng::TouchPhase::moved, x1, 210, 0, 0, id});
            pendingEnds_.push_back({eng::TouchPhase::ended, x1, 210, 0, 0, id});
        } else if (r < 0.072) {
            // Key and phase are drawn separately, so an up can arrive without a down.
            rt.queueKey({chance(0.5) ? "back" : "a", chance(0.5) ? eng::KeyPhase::down : eng::KeyPhase::up});
        } else if (r < 0.0735) {
            rt.queueSystem(eng::SystemEventType::applicationSuspend);
            suspendedFor_ = 1 + int(rng_() % 30);
        }
        // The countdown starts in the suspending step itself: 1 resumes within the same frame, 30
        // resumes 29 frames later. Input goes on being queued meanwhile.
        if (suspendedFor_ > 0 && --suspendedFor_ == 0) rt.queueSystem(eng::SystemEventType::applicationResume);
        rt.runFrame();
    }

private:
    // Keeps the top 53 bits and scales them by 2^-53, giving a value from 0 up to but not
    // including 1.
    double fraction() { return double(rng_() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return fraction() < p; }
    void tap(double x, double y) {
        int id = nextId_++;
        g_.rt->queueTouch({eng::TouchPhase::began, x, y, x, y, id});
        pendingEnds_.push_back({eng::TouchPhase::ended, x, y, x, y, id});
    }
    void tapButton() {
        std::vector<eng::NodePtr> buttons;
        collectPressable(g_.rt->display().stage(), buttons);
        // Also keeps the modulo below from dividing by zero.
        if (buttons.empty()) return;
        auto b = buttons[rng_() % buttons.size()];
        eng::Box box = b->contentBounds();
        tap((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
    }
    shell_test::Game& g_;
    std::mt19937_64 rng_;
    std::vector<eng::TouchEvent> pendingEnds_;
    int nextId_ = 100;
    int suspendedFor_ = 0;
};

int framesPerSeed() {
    const char* env = std::getenv("BVT_MONKEY_FRAMES");
    // Text that is not a number gives 0, and then no frame runs.
    return env ? std::atoi(env) : 20000;
}

class MonkeyRun : public ::testing::TestWithParam<uint64_t> {};

TEST_P(MonkeyRun, NeverCrashesAndKeepsTheProfileValid) {
    shell_test::Game g;
    g.app->start();
    Monkey monkey(g, GetParam());
    eng::Documents docs(g.docs);
    std::string last;
    const int frames = framesPerSeed();
    int levelFrames = 0;
    for (int i = 0; i < frames; ++i) {
        monkey.step();
        levelFrames += g.rt->scenes().currentName() == "level1";
        auto text = docs.readText("player");
        if (!text) continue;
        // Parsing is repeated only when the file's text has changed.
        if (*text == last) continue;
        last = *text;
        auto json = eng::parseJson(*text);
        // Has to be an ASSERT, since the next check dereferences json.
        ASSERT_TRUE(json) << "frame " << i << ": " << *text;
        ASSERT_TRUE(app::profileFromJson(*json)) << "frame " << i;
        // The game writes whole profiles only: nothing to repair.
        EXPECT_EQ(app::profileToJson(*app::profileFromJson(*json)), *json) << "frame " << i;
    }
    RecordProperty("sceneChanges", g.rt->scenes().changes());
    RecordProperty("levelFrames", levelFrames);
    // A run that stays stuck in the first scenes fails here even if nothing crashed.
    EXPECT_GT(g.rt->scenes().changes(), 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(1u, 2u, 3u));

}  // namespace
