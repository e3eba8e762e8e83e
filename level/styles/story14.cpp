// Level 14: the pieces of level 13, 50 higher; levels 15 to 19 play on them too.
#include "level/styles/styles.h"

namespace level::styles {

using enum PieceKind;

// Defines the pieces of level 14 as an array that other level files can name too, and the record
// story14 that plays on it. The length 17 is part of the type here and in styles.h, so adding or
// removing a piece means changing both; with too few entries the rest would be filled with default
// values without an error. Since y grows downwards, raising level 13's pieces by 50 means
// subtracting: 665 becomes 615. An edit here reaches each level built on this array.
constexpr std::array<PieceSpec, 17> story14Pieces{{
    {.kind = verticalWood, .x = 623, .y = 615},
    {.kind = verticalWood, .x = 723, .y = 615},
    {.kind = verticalWood, .x = 821, .y = 615},
    {.kind = verticalWood, .x = 343, .y = 615},
    {.kind = verticalStone, .x = 913, .y = 615},
    {.kind = verticalStone, .x = 643, .y = 615},
    {.kind = verticalStone, .x = 343, .y = 615},
    {.kind = horizontalWood, .x = 624, .y = 460},
    {.kind = horizontalWood, .x = 800, .y = 460},
    {.kind = horizontalWood, .x = 712, .y = 373},
    {.kind = tombstone, .x = 736, .y = 328},
    {.kind = tombstone, .x = 836, .y = 328},
    {.kind = tombstone, .x = 580, .y = 328},
    {.kind = monster, .x = 736, .y = 320},
    {.kind = monster, .x = 700, .y = 320},
    {.kind = monster2, .x = 680, .y = 620},
    {.kind = monster, .x = 400, .y = 620},
}};

// In the tuning, only the level numbers and ratePromptTest (atLeast, not atMost) differ from
// story13. restartLevel is the level's own number and nextLevel the one after it.
constinit const LevelStyle story14{
    .name = "story14",
    .tuning = {
        .backgroundImages = {"altbackground1.png", "altbackground2.png"},
        .thirdGroundX = 2048,
        .sparkPreset = "sparks",
        .sparkCount = 8,
        .projectileRadius = 35,
        .projectileDamping = 0.3,
        .breakForce = 35.5,
        .dragClampX = -768,
        .swipeBackX = -768,
        .followLimitX = 1600,
        .drawMode = "hybr",
        .firstRoundDelay = 2000,
        .groundHitPoofDelay = 1700,
        .ratePromptTest = RatePromptTest::atLeast,
        .restartLevel = 14,
        .nextLevel = 15,
        .starFadeOutDelay = 350,
        .tutorialFinger = false,
        .keyHandler = false,
        .launchSoundChannel = 1,
    },
    .layout = {
        .bestScoreStem = "level1",
        .monsterCount = 4,
        .position = 500,
        .xShape = -10,
        .yShape = 30,
        .pieces = story14Pieces,
    },
};

}  // namespace level::styles
