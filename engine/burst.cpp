/*
 * Emits small moving shapes in stepped directions and animates them until they fade out. Starting
 * sends one emission at once and registers a frame listener, which then emits at intervals, moves
 * the particles and drops the expired ones. Stopping just ends the emitting; the listener goes on
 * until the last particle is gone.
 */
#include "engine/burst.h"

#include <cmath>

#include "engine/runtime.h"

namespace eng {

namespace {
// Speeds are in content units per second and `life` is in milliseconds, as it is compared with
// clock differences.
struct Look {
    double speed, speedJitter, life, size;
    Color color;
    bool streak;  // a thin rectangle instead of a dot
};
Look lookFor(const std::string& name) {
    if (name == "sparks") return {420, 160, 380, 4, {1.0, 0.85, 0.3, 1}, true};
    if (name == "rain") return {260, 80, 520, 3, {0.55, 0.75, 1.0, 1}, true};
    if (name == "water") return {300, 140, 700, 7, {0.45, 0.8, 1.0, 0.9}, false};
    return {320, 120, 450, 5, {1.0, 1.0, 0.85, 1}, false};
}
constexpr int64_t emitEveryMs = 60;
constexpr double gravityPerSecond2 = 900;
}  // namespace

Burst::Burst(Runtime& runtime, BurstSpec spec) : runtime_(runtime), spec_(std::move(spec)), nextAngle_(spec_.angleFrom) {}

std::shared_ptr<Burst> newBurst(Runtime& runtime, BurstSpec spec) {
    return std::make_shared<Burst>(runtime, std::move(spec));
}

Burst::~Burst() {
    for (auto& p : particles_) p.node->removeSelf();
}

void Burst::start() {
    if (emitting_) return;
    emitting_ = true;
    // A restart while old particles are still flying reuses the running listener; a second one
    // would move them twice per frame.
    if (!listener_.pending()) {
        // The listener keeps the burst alive; when the scope ends it goes, and its particles with it.
        auto self = shared_from_this();
        listener_ = runtime_.addFrameListener([self] { self->frame(); });
    }
    emit();
    lastEmit_ = runtime_.now();
}

void Burst::stop() { emitting_ = false; }

void Burst::emit() {
    Look look = lookFor(spec_.look);
    Display& d = runtime_.display();
    double range = spec_.angleTo - spec_.angleFrom;
    for (int i = 0; i < spec_.count; ++i) {
        double angle = nextAngle_;
        nextAngle_ += spec_.angleStep;
        // Keeps the angle in the range across emissions. With the default 0 to 360 and step 92,
        // eight particles take 0, 92, 184, 276, 8, 100, 192 and 284, and the next emission begins
        // at 16.
        if (range > 0) nextAngle_ = spec_.angleFrom + std::fmod(nextAngle_ - spec_.angleFrom, range);
        double speed = look.speed + look.speedJitter * runtime_.randomFraction();
        double rad = degToRad(angle);
        NodePtr node;
        if (look.streak) {
            auto r = d.newRect(spec_.x, spec_.y, look.size * 4, look.size, spec_.group);
            r->setFillColor(look.color.r, look.color.g, look.color.b, look.color.a);
            node = r;
        } else {
            auto c = d.newCircle(spec_.x, spec_.y, look.size, spec_.group);
            c->setFillColor(look.color.r, look.color.g, look.color.b, look.color.a);
            node = c;
        }
        if (spec_.orientToTravel) node->setRotation(angle);
        particles_.push_back({node, speed * std::cos(rad), speed * std::sin(rad), runtime_.now()});
    }
}

void Burst::frame() {
    Look look = lookFor(spec_.look);
    int64_t now = runtime_.now();
    // Missed intervals are not made up: after an emission at 1000, a frame at 1067 emits once and
    // the next is due from 1127.
    if (emitting_ && now - lastEmit_ >= emitEveryMs) {
        emit();
        lastEmit_ = now;
    }
    // Movement takes a fixed step per frame while age follows the clock. Gravity thus adds 900 /
    // 60 = 15 to the downward speed each frame.
    const double dt = 1.0 / 60;
    for (auto& p : particles_) {
        if (spec_.gravity) p.vy += gravityPerSecond2 * dt;
        p.node->setPosition(p.node->x() + p.vx * dt, p.node->y() + p.vy * dt);
        if (spec_.orientToTravel) p.node->setRotation(radToDeg(std::atan2(p.vy, p.vx)));
        double age = static_cast<double>(now - p.born);
        // Fades evenly, so a spark of 190 ms out of 380 is at 0.5; the lower bound covers a frame
        // that comes after the end of life.
        p.node->setAlpha(std::max(0.0, 1 - age / look.life));
        if (age >= look.life) p.node->removeSelf();
    }
    std::erase_if(particles_, [](const Particle& p) { return p.node->removed(); });
    // Kept last because the listener holds a shared pointer to this burst, and cancelling may let
    // go of it.
    if (!emitting_ && particles_.empty()) listener_.cancel();
}

}  // namespace eng
