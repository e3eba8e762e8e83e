// A short radial burst of small particles at a point (the particle-effect package). Each
// emission sends `count` particles in directions stepped by `angleStep` through the range
// [angleFrom, angleTo); the burst emits every 60 ms from start() until stop(). Looks: "sparks",
// "rain", "water" and a default. Particles live on the stage unless a group is given, belong to
// the scope that made the burst, and are removed when their short life ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/handle.h"

namespace eng {

class Runtime;

struct BurstSpec {
    std::string look{};  // "sparks", "rain", "water"; anything else is the default look
    double x = 0, y = 0;
    int count = 8;  // particles per emission
    double angleFrom = 0, angleTo = 360, angleStep = 92;  // degrees
    bool gravity = false;
    bool orientToTravel = true;  // particles turned along their direction of travel
    GroupPtr group{};            // empty: the stage
};

class Burst : public std::enable_shared_from_this<Burst> {
public:
    Burst(Runtime& runtime, BurstSpec spec);
    // Removes the particles still alive.
    ~Burst();
    Burst(const Burst&) = delete;
    Burst& operator=(const Burst&) = delete;
    void start();
    void stop();
    bool emitting() const { return emitting_; }

private:
    struct Particle {
        NodePtr node;
        double vx, vy;  // content units per second
        int64_t born;
    };
    void frame();
    void emit();
    Runtime& runtime_;
    BurstSpec spec_;
    std::vector<Particle> particles_;
    ListenerHandle listener_;
    int64_t lastEmit_ = 0;
    double nextAngle_;
    bool emitting_ = false;
};

// Bursts are shared: a running burst keeps itself alive through its frame listener until its
// last particle is gone or its scope ends, so a timer may stop it after its creator returned.
std::shared_ptr<Burst> newBurst(Runtime& runtime, BurstSpec spec);

}  // namespace eng
