// An emitter: a named emission point with a base direction, and the group that receives its
// particles. Made as an aggregate, so the game writes its props with designated initializers:
//   engine.newEmitter({.name = "LoopEm", .x = 0, .y = 0, .rotation = 0});
// The engine (ParticleZindle) pools emitters by name and links them to particle types.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display_object.h"

namespace eng {
class Console;
}

namespace particles {

// What an emitter follows: particles are born at the target's position plus the offsets.
// The target is held weakly; once it is gone the emitter emits at its own x and y again.
struct FollowObjInfo {
    std::weak_ptr<eng::DisplayObject> target{};
    bool autoRotate = false;    // stored only
    double rotationOffset = 0;  // stored only
    double xOffset = 0;
    double yOffset = 0;
};

class Emitter {
public:
    std::optional<std::string> name{};  // the pool key; links and particles name the emitter by it
    std::optional<double> x{};          // emission point in the coordinates of `group`
    std::optional<double> y{};
    std::optional<double> rotation{};   // degrees: base direction of particles and of velocity change
    bool visible = true;                // stored; nothing reads it
    bool loop = false;                  // when the last running link ends: start again, or stop
    bool autoDestroy = false;           // stored; nothing reads it
    double emitterScale = 1;            // factor on every particle's scaleStart
    bool active = false;                // true while the emitter emits
    std::weak_ptr<eng::Group> group{};  // receives the particles; held weakly
    int _activePtCount = 0;             // links still running since the last start
    std::map<std::string, double> _rateTable{};  // rates by particle type name; nothing reads them
    std::optional<FollowObjInfo> followObjInfo{};

    void setParentGroup(const eng::GroupPtr& parent) { group = parent; }
    // Stores `rate` (per second) under the type's name; emission uses the link's rate.
    void changeEmissionRate(const std::string& particleTypeName, double rate) {
        _rateTable[particleTypeName] = rate;
    }
    // The emission point: the followed target's position plus the offsets while the target lives,
    // else x and y (0 when absent).
    double getNewX() const;
    double getNewY() const;
    // Runs when the engine destroys the emitter: prints "emitter DEMOLISH", then the rate table
    // and the group are dropped.
    void DEMOLISH(eng::Console& console);
};

}  // namespace particles
