// The records through which a level style feeds the common level body. A style is data only:
// one LevelStyle with its StyleTuning and its LevelLayout, registered in levelStyles by name.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace level {

// The seven kinds of piece; each fixes image, tag, size, density, bounce and body shape.
enum class PieceKind { verticalWood, horizontalWood, verticalStone, tombstone, ball, monster, monster2 };

// One corner of a box body, relative to the piece's centre, in world units.
struct Corner {
    double x;
    double y;
};

// What a kind fixes. Image sizes are before xShape/yShape; a ball ignores both.
struct PieceKindInfo {
    const char* image;
    double imageWidth;
    double imageHeight;
    const char* myName;
    double density;
    double bounce;
    std::array<Corner, 4> box;  // used when circleRadius is 0
    double circleRadius;        // > 0 for the ball
    bool shapeAdjusts;          // false for the ball: xShape and yShape do not apply
};

constexpr double woodDensity = 1;
constexpr double stoneDensity = 1;
constexpr double monsterDensity = 1;
constexpr std::array<Corner, 4> verticalWoodShape{{{-26, -98}, {26, -98}, {26, 98}, {-26, 98}}};
constexpr std::array<Corner, 4> horizontalWoodShape{{{-98, -26}, {98, -26}, {98, 26}, {-98, 26}}};
constexpr std::array<Corner, 4> stoneShape{{{-42, -66}, {42, -66}, {42, 66}, {-42, 66}}};
constexpr std::array<Corner, 4> tombShape{{{-38, -51}, {38, -51}, {38, 51}, {-38, 51}}};
constexpr std::array<Corner, 4> monsterShape{{{-22, -33}, {22, -33}, {22, 33}, {-22, 33}}};

// The kind table, in the order of PieceKind.
const PieceKindInfo& pieceKindInfo(PieceKind kind);
bool isMonsterKind(PieceKind kind);

// One piece of a layout: x before the layout's position, y absolute (y grows downwards).
struct PieceSpec {
    PieceKind kind;
    double x;
    double y;
    bool breakable = false;  // no effect for the two monster kinds
    double friction = 0.5;
};

enum class RatePromptTest { atMost, atLeast };

// The constants in which styles differ.
struct StyleTuning {
    std::array<const char*, 2> backgroundImages;  // left, right
    double thirdGroundX;
    const char* sparkPreset;
    int sparkCount;
    double projectileRadius;
    double projectileDamping;
    double breakForce;
    double dragClampX;
    double swipeBackX;
    double followLimitX;
    const char* drawMode;
    int firstRoundDelay;     // ms
    int groundHitPoofDelay;  // ms
    RatePromptTest ratePromptTest;
    int restartLevel;
    int nextLevel;
    int starFadeOutDelay;  // ms
    bool tutorialFinger;
    bool keyHandler;
    std::optional<int> launchSoundChannel;  // empty: any free channel
};

struct LevelLayout {
    const char* bestScoreStem;
    int monsterCount;
    double position;
    double xShape;
    double yShape;
    std::span<const PieceSpec> pieces;  // creation and stacking order
};

struct LevelStyle {
    const char* name;
    StyleTuning tuning;
    LevelLayout layout;
};

// The 19 records by name ("story1" ... "story19"); constant for the whole run.
const std::map<std::string, const LevelStyle*, std::less<>>& levelStyles();
// The record whose name is exactly `name`, or nullptr.
const LevelStyle* findLevelStyle(std::string_view name);

}  // namespace level
