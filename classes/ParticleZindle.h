// ParticleZindle: the game's particle engine. It pools named emitters and particle types, links
// them with an emission rate, a duration and a delay, and once per frame (enterFrame) deletes,
// moves and emits particles. The level makes one-shot bursts with newEmitter, setParentGroup,
// newParticleType, attachParticleType and startEmitter(name, true).
//
// One engine serves the whole run: the App owns it, and "the instance" is simply the App's
// engine; there is no global. Tests make their own with a fake clock and random source.
// Everything runs on the single event thread; nothing here calls back into game code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "classes/Emitter.h"
#include "classes/ParticleType.h"
#include "engine/display_object.h"

namespace eng {
class Console;
class Display;
}  // namespace eng

namespace particles {

// How far beyond the content area a particle may go before it is deleted or bounced.
constexpr double screenMargin = 0;

// The 22 property defaults every particle type's given properties are laid over.
inline const ParticleProps defaultParticleProps{};

// `first` with every field that `second` holds written over it; neither input changes.
ParticleProps mergeTables(const ParticleProps& first, const ParticlePropsPatch& second);

// Raised on misuse of the engine, after the same text was printed on the console.
class ParticleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the emitter named `emitterName` emit the type named `particleTypeName`.
struct EmissionLink {
    std::string emitterName{};
    std::string particleTypeName{};
    double emissionRate = 0;  // particles per second
    double duration = 0;      // ms of emission once the delay has passed
    double delay = 0;         // ms from the emitter's start to the first emission
    int _skipCnt = 1;         // frames over which the next emission share is counted
    std::optional<double> _delay{};     // -delay at start, raised by deltaT; emits while above 0
    std::optional<double> _duration{};  // delay + duration at start, lowered by deltaT; ends at 0 or below
};

// A live particle: its display object and the state the simulation drives. The display object
// is held weakly; once it went with its scene, the particle moves on invisibly until a step
// deletes it.
struct Particle {
    std::weak_ptr<eng::DisplayObject> node{};
    double x = 0, y = 0;     // position in the emitter's group
    double scale = 1;        // alike along both axes
    double rotation = 0;     // degrees
    double alpha = 1;        // may pass 1 under a positive fadeOutSpeed; the display shows at most 1
    double xSpeed = 0, ySpeed = 0;  // pixels per frame, fixed at birth from that frame's deltaT
    double killTime = 0;            // clock ms: birth + lifeTime
    double _fadeOutTime = 0;        // clock ms: birth + fadeOutDelay
    double _scaleOutTime = 0;       // clock ms: birth + scaleOutDelay
    double _createTime = 0;         // clock ms: birth; nothing reads it
    std::shared_ptr<const std::string> emitterName{};
    std::shared_ptr<const std::string> PTypeName{};
    bool isPhysicalParticle = false;
    std::optional<ColorChannels> color{};  // shape particles only, channels 0 to 255
};

// A record pooled under the name it had when it was pooled.
template <typename T>
struct Pooled {
    std::string name{};
    std::shared_ptr<T> record;
};

class ParticleZindle {
public:
    using Clock = std::function<std::int64_t()>;        // ms since the application started
    using RandomBits = std::function<std::uint64_t()>;  // raw 64-bit generator output

    // Particles are made through `display`; console lines go to `console`. `_lastTimeStamp`
    // starts at the clock's reading.
    ParticleZindle(eng::Display& display, eng::Console& console, Clock clock, RandomBits random);

    // Makes an emitter from `props` (`name`, when given, replaces props.name), destroys a pooled
    // emitter of that name (its DEMOLISH runs) and pools the new one. An emitter without a name
    // is returned unpooled.
    std::shared_ptr<Emitter> newEmitter(Emitter props, std::optional<std::string> name = std::nullopt);
    // Makes a type whose prop is `prop` laid over defaultParticleProps, destroys a pooled type of
    // that name and pools the new one. Throws ParticleError when `prop` gives no lifeTime.
    std::shared_ptr<ParticleType> newParticleType(const std::string& name, const ParticlePropsPatch& prop = {});
    // Prints "All emitter", then " emitter : " and the name of each pooled emitter.
    void listEmitters() const;
    std::shared_ptr<Emitter> getEmitter(const std::string& name) const;
    std::shared_ptr<ParticleType> getParticleType(const std::string& name) const;
    // The emitterScale of the pooled emitter, or nothing for an unknown name.
    std::optional<double> getEmitterScale(const std::string& name) const;
    // Destroys and unpools the emitter (unknown names do nothing); its links stay.
    void deleteEmitter(const std::string& name);
    // True when a pooled emitter of that name is active.
    bool emitterIsActive(const std::string& name) const;
    // Accepted and ignored, as the game's emitters have no listener, sound or emission shape.
    template <typename... Args>
    void setEmitterListener(const Args&...) { static_assert(sizeof...(Args) == 2); }
    template <typename... Args>
    void SetEmitterSound(const Args&...) { static_assert(sizeof...(Args) == 5); }
    template <typename... Args>
    void defineEmissionShape(const Args&...) { static_assert(sizeof...(Args) == 5); }
    // With a target, particles are born at its position plus the offsets; without one (nullopt),
    // at the emitter's own x and y. Throws ParticleError for an unknown emitter, or for a given
    // target that is no display object (a null handle).
    void setEmitterTarget(const std::string& emitterName, std::optional<eng::NodePtr> target = std::nullopt,
                          bool autoRotate = false, double rotationOffset = 0, double xOffset = 0,
                          double yOffset = 0);
    // Activates the emitter and gives its links fresh counters. With `burst`, runs each running
    // link's step once at once with the current deltaT and leaves the emitter stopped. Unknown
    // names do nothing.
    void startEmitter(const std::string& name, bool burst = false);
    void startEmitter(Emitter& emitter, bool burst = false);
    // Deactivates the emitter; its links keep their counters and its particles go on.
    void stopEmitter(const std::string& name);
    void stopEmitter(Emitter& emitter);
    // Adds or updates the link of the pair (rate per second, duration and delay in ms).
    // Throws ParticleError when either name is not pooled.
    void attachParticleType(const std::string& emitterName, const std::string& particleTypeName,
                            double emissionRate, double duration, double delay);
    // Removes the link of the pair, or every link of the emitter when no pooled type is named.
    // Throws ParticleError for an unknown emitter.
    void detachParticleTypes(const std::string& emitterName,
                             const std::optional<std::string>& particleTypeName = std::nullopt);
    // Deletes every particle, removes every link, destroys every type and emitter; ends active.
    void cleanUp();
    // Stops the frame step (deltaT is still measured); a freez while frozen keeps the first time.
    void freez();
    // Ends a pending freeze, shifting every particle's times by the frozen span.
    void wakeup();
    // The frame step: measure deltaT, then delete or move every particle, then run the links of
    // the active emitters. Register it as a frame listener.
    void enterFrame();

    std::int64_t _lastTimeStamp;              // clock ms of the last frame
    std::optional<std::int64_t> _freezeTime{};  // clock ms of the pending freez
    bool active = true;                       // false while frozen
    double deltaT = 33;                       // ms between the last two frames

    const std::vector<Pooled<Emitter>>& emitterPool() const { return _emitterPool; }
    const std::vector<Pooled<ParticleType>>& particleTypePool() const { return _particleTypePool; }
    const std::vector<EmissionLink>& links() const { return _EPLink; }
    const std::vector<Particle>& activeParticles() const { return _activeParticles; }

private:
    // The type and emitter pooled this frame under a particle's names.
    struct Governing {
        const std::string* typeName;
        const std::string* emitterName;
        const ParticleProps* props;  // null when no type of that name is pooled
        double cosRotation, sinRotation;
    };
    struct Made {
        eng::NodePtr node;
        std::optional<ColorChannels> color{};
    };

    void _generateAParticleType(EmissionLink& link);
    void _newParticle(EmissionLink& link);
    // One frame of motion; false when the particle was deleted.
    bool _moveParticle(Particle& p, const Governing& governing, double now);
    // Removes the particle's display object; the caller takes it out of the live set.
    void _deleteParticle(Particle& p);

    void moveParticles();
    void runActiveEmitters();
    Made makeDisplayObject(const ParticleProps& props, const Emitter& emitter, const eng::GroupPtr& group);
    const Governing& governingOf(const Particle& p);
    std::shared_ptr<const std::string> intern(const std::string& name);
    double randomFraction();
    std::size_t randomPick(std::size_t n);  // 1 to n
    template <typename... Values>
    [[noreturn]] void fail(const std::string& text, const Values&... values);

    eng::Display& display_;
    eng::Console& console_;
    Clock clock_;
    RandomBits random_;

    std::vector<Pooled<Emitter>> _emitterPool;
    std::vector<Pooled<ParticleType>> _particleTypePool;
    std::vector<EmissionLink> _EPLink;
    std::vector<Particle> _activeParticles;

    std::vector<std::shared_ptr<const std::string>> names_;  // interned particle names
    std::vector<Governing> governing_;                       // this frame's lookups
    std::size_t lastGoverning_ = 0;
};

}  // namespace particles
