// Level 13: the pieces of level 12 with nothing breakable but the monsters.
#include "level/styles/styles.h"

namespace level::styles {

using enum PieceKind;

namespace {

// Lists the 17 pieces of level 13 in a compile-time table and joins it with the level's tuning in
// one constant record, story13. The table is private to this file, which lets other level files
// use the name pieces for tables of their own; other code reaches the record through its
// declaration in styles.h. Each entry sets kind and position and leaves breakable and friction at
// their defaults.
constexpr PieceSpec pieces[] = {
    {.kind = verticalWood, .x = 623, .y = 665},
    {.kind = verticalWood, .x = 723, .y = 665},
    {.kind = verticalWood, .x = 821, .y = 665},
    {.kind = verticalWood, .x = 343, .y = 665},
    {.kind = verticalStone, .x = 913, .y = 665},
    {.kind = verticalStone, .x = 643, .y = 665},
    {.kind = verticalStone, .x = 343, .y = 665},
    {.kind = horizontalWood, .x = 624, .y = 510},
    {.kind = horizontalWood, .x = 800, .y = 510},
    {.kind = horizontalWood, .x = 712, .y = 423},
    {.kind = tombstone, .x = 736, .y = 378},
    {.kind = tombstone, .x = 836, .y = 378},
    {.kind = tombstone, .x = 580, .y = 378},
    {.kind = monster, .x = 736, .y = 370},
    {.kind = monster, .x = 700, .y = 370},
    {.kind = monster2, .x = 680, .y = 670},
    {.kind = monster, .x = 400, .y = 670},
};

}  // namespace

// The include of styles.h must stay: without its extern declaration a const object at namespace
// scope would be local to this file. monsterCount is typed by hand, so change it together with the
// table: three monster entries and one monster2 give 4.
constinit const LevelStyle story13{
    .name = "story13",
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
        .ratePromptTest = RatePromptTest::atMost,
        .restartLevel = 13,
        .nextLevel = 14,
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
        .pieces = pieces,
    },
};

}  // namespace level::styles
