// A particle type: a name and the properties that govern how its particles are born and move.
// The engine (ParticleZindle) pools types by name; a type made under a name in use replaces the
// older one, which then governs no particle any more.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/display_kinds.h"

namespace eng {
class Console;
}

namespace particles {

// Three colour channels r, g, b, each 0 to 255 (the display gets them divided by 255).
using ColorChannels = std::array<double, 3>;
// Image file names relative to the assets folder; each particle takes one at random.
using FileList = std::vector<std::string>;

enum class ShapeType { rect, circle };

// A vector-shape particle: a rectangle of width x height, or a circle of radius.
struct ParticleShape {
    ShapeType type = ShapeType::rect;
    double width = 0;
    double height = 0;
    double radius = 0;

    bool operator==(const ParticleShape&) const = default;
};

// The named anchor positions a particle can be given after it is placed.
enum class ReferencePoint {
    center, topLeft, topCenter, topRight, centerLeft, centerRight, bottomLeft, bottomCenter, bottomRight
};

// The final properties of a type: the 22 defaulted ones (see defaultParticleProps) and the ones
// without a default. Amounts "per second" are scaled by the frame's deltaT; "per frame" are not.
// Times are ms, speeds pixels per second, angles degrees. A particle's display object comes from
// the first of spriteSet, imagePath, text and shape that is given; with none, no particle is made.
struct ParticleProps {
    double scaleStart = 1;          // scale at birth, times the emitter's emitterScale
    double scaleVariation = 0;      // random extra scale at birth, 0 up to this
    double scaleInSpeed = 0;        // scale gained per second before the scale-out time, up to scaleMax
    double scaleOutSpeed = 0;       // scale added per second after the scale-out time
    double scaleMax = 2;            // upper bound while scaling in
    double scaleOutDelay = 50000;   // ms from birth to the scale-out time
    double velocityStart = 10;      // speed at birth, pixels per second
    double velocityVariation = 0;   // random extra speed at birth
    double velocityChange = 0;      // pixels per frame added to the step, along the emitter's rotation
    double directionVariation = 0;  // random spread added to the emitter's rotation, degrees
    double rotationStart = 0;       // display rotation at birth, degrees
    double rotationVariation = 0;   // random extra rotation at birth, whole degrees below this
    double rotationChange = 0;      // degrees added per frame
    double alphaStart = 1;          // alpha at birth
    double alphaVariation = 0;      // carried; nothing reads it
    double fadeInSpeed = 0;         // alpha gained per second before the fade-out time, up to 1
    double fadeOutSpeed = 0.5;      // alpha added per second after the fade-out time
    double fadeOutDelay = 50000;    // ms from birth to the fade-out time
    bool bounceX = false;           // outside the content width, reverse the x step instead of deleting
    bool bounceY = false;           // likewise for the height and the y step
    double bounciness = 0.5;        // factor on a reversed step
    bool killOutsideScreen = true;  // delete outside the content area on an axis that does not bounce

    std::optional<double> lifeTime{};     // ms from birth to deletion; newParticleType requires it
    std::optional<FileList> imagePath{};  // an empty list, or a file that does not load, makes nothing
    std::optional<double> imageWidth{};   // shown size of an image particle; the file's own size
    std::optional<double> imageHeight{};  // when either is missing
    std::optional<std::string> text{};    // a text particle, "Arial" 24, white
    std::optional<ParticleShape> shape{};
    std::optional<ColorChannels> colorStart{};   // fill of a shape particle at birth
    std::optional<ColorChannels> colorChange{};  // added to a shape particle's channels per frame
    std::optional<ReferencePoint> referencePoint{};
    std::optional<bool> autoOrientation{};  // carried; no effect
    std::optional<eng::SpriteSet> spriteSet{};   // a sprite of this set, playing animSequence
    std::optional<std::string> animSequence{};

    bool operator==(const ParticleProps&) const = default;
};

// Given properties to lay over the defaults: every field that holds a value wins, so a given
// false overrides a default true and an absent field keeps the default.
struct ParticlePropsPatch {
    std::optional<double> scaleStart{};
    std::optional<double> scaleVariation{};
    std::optional<double> scaleInSpeed{};
    std::optional<double> scaleOutSpeed{};
    std::optional<double> scaleMax{};
    std::optional<double> scaleOutDelay{};
    std::optional<double> velocityStart{};
    std::optional<double> velocityVariation{};
    std::optional<double> velocityChange{};
    std::optional<double> directionVariation{};
    std::optional<double> rotationStart{};
    std::optional<double> rotationVariation{};
    std::optional<double> rotationChange{};
    std::optional<double> alphaStart{};
    std::optional<double> alphaVariation{};
    std::optional<double> fadeInSpeed{};
    std::optional<double> fadeOutSpeed{};
    std::optional<double> fadeOutDelay{};
    std::optional<bool> bounceX{};
    std::optional<bool> bounceY{};
    std::optional<double> bounciness{};
    std::optional<bool> killOutsideScreen{};

    std::optional<double> lifeTime{};
    std::optional<FileList> imagePath{};
    std::optional<double> imageWidth{};
    std::optional<double> imageHeight{};
    std::optional<std::string> text{};
    std::optional<ParticleShape> shape{};
    std::optional<ColorChannels> colorStart{};
    std::optional<ColorChannels> colorChange{};
    std::optional<ReferencePoint> referencePoint{};
    std::optional<bool> autoOrientation{};
    std::optional<eng::SpriteSet> spriteSet{};
    std::optional<std::string> animSequence{};
};

class ParticleType {
public:
    std::optional<std::string> name{};  // the pool key; links and particles name their type by it
    std::optional<ParticleProps> prop = ParticleProps{};

    // Runs when the engine destroys the type: prints "ParticleType DEMOLISH" and the name, then
    // name and prop become absent.
    void DEMOLISH(eng::Console& console);
};

}  // namespace particles
