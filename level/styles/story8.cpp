// Level 8: twenty-two pieces and five monsters; stones break, and the spark burst is "rain".
#include "level/styles/styles.h"

namespace level::styles {

using enum PieceKind;

namespace {

// Sets out level 8 as a private table of 22 pieces and a record that adds the tuning. The twelve
// uprights and planks, stone ones included, are marked breakable; balls, tombstones and monsters
// keep the default. Three monsters are lined up with the planks by x: those at 812 and 624 are 80
// above their plank (430 against 510), the one at 1000 is 40 above (430 against 470). Changing a
// plank's position therefore means changing its monster's too.
constexpr PieceSpec pieces[] = {
    {.kind = verticalWood, .x = 603, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 773, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 891, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 1060, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 1260, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 360, .y = 640, .breakable = true},
    {.kind = verticalStone, .x = 843, .y = 640, .breakable = true},
    {.kind = verticalStone, .x = 143, .y = 640, .breakable = true},
    {.kind = verticalStone, .x = 143, .y = 640, .breakable = true},
    {.kind = horizontalWood, .x = 624, .y = 510, .breakable = true},
    {.kind = horizontalWood, .x = 812, .y = 510, .breakable = true},
    {.kind = horizontalWood, .x = 1000, .y = 470, .breakable = true},
    {.kind = tombstone, .x = 736, .y = 378},
    {.kind = tombstone, .x = 906, .y = 378},
    {.kind = tombstone, .x = 580, .y = 378},
    {.kind = monster, .x = 812, .y = 430},
    {.kind = ball, .x = 471, .y = 665},
    {.kind = ball, .x = 271, .y = 665},
    {.kind = monster, .x = 624, .y = 430},
    {.kind = monster2, .x = 1000, .y = 430},
    {.kind = monster, .x = 940, .y = 670},
    {.kind = monster2, .x = 664, .y = 670},
};

}  // namespace

// sparkPreset is plain text, so the compiler does not notice a misspelt name; "rain" replaces the
// "sparks" of story7. position is 400, as in story2, where story6 and story7 have 500.
// monsterCount covers three monster entries and two monster2, which makes 5.
constinit const LevelStyle story8{
    .name = "story8",
    .tuning = {
        .backgroundImages = {"altbackground1.png", "altbackground2.png"},
        .thirdGroundX = 2048,
        .sparkPreset = "rain",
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
        .restartLevel = 8,
        .nextLevel = 9,
        .starFadeOutDelay = 350,
        .tutorialFinger = false,
        .keyHandler = false,
        .launchSoundChannel = 1,
    },
    .layout = {
        .bestScoreStem = "level1",
        .monsterCount = 5,
        .position = 400,
        .xShape = -10,
        .yShape = 30,
        .pieces = pieces,
    },
};

}  // namespace level::styles
