// Level 7: twenty-five pieces and five monsters; only the planks across break,
// and the low one under the first monster grips with friction 11.5.
#include "level/styles/styles.h"

namespace level::styles {

using enum PieceKind;

namespace {

// Sets out level 7 as a private table of 25 pieces and a record that adds the tuning. All six
// planks are marked breakable, and the uprights and balls keep the default. The plank at (170,
// 590) is the one entry that sets friction, which makes what rests on it slide less easily; the
// monster at (166, 550) is placed 40 above it and 4 to the left. Move those two entries together,
// or the monster no longer starts over the plank.
constexpr PieceSpec pieces[] = {
    {.kind = verticalWood, .x = 623, .y = 640},
    {.kind = verticalWood, .x = 723, .y = 640},
    {.kind = verticalWood, .x = 993, .y = 640},
    {.kind = verticalWood, .x = 871, .y = 640},
    {.kind = ball, .x = 471, .y = 640},
    {.kind = ball, .x = 271, .y = 640},
    {.kind = ball, .x = 91, .y = 640},
    {.kind = verticalWood, .x = 343, .y = 640},
    {.kind = verticalStone, .x = 913, .y = 640},
    {.kind = verticalStone, .x = 643, .y = 640},
    {.kind = verticalStone, .x = 43, .y = 640},
    {.kind = horizontalWood, .x = 624, .y = 510, .breakable = true},
    {.kind = horizontalWood, .x = 800, .y = 510, .breakable = true},
    {.kind = horizontalWood, .x = 712, .y = 473, .breakable = true},
    {.kind = horizontalWood, .x = 170, .y = 590, .breakable = true, .friction = 11.5},
    {.kind = horizontalWood, .x = 912, .y = 473, .breakable = true},
    {.kind = horizontalWood, .x = 802, .y = 273, .breakable = true},
    {.kind = tombstone, .x = 736, .y = 378},
    {.kind = tombstone, .x = 846, .y = 378},
    {.kind = tombstone, .x = 580, .y = 378},
    {.kind = monster, .x = 166, .y = 550},
    {.kind = monster, .x = 830, .y = 270},
    {.kind = monster, .x = 810, .y = 360},
    {.kind = monster2, .x = 1180, .y = 670},
    {.kind = monster, .x = 400, .y = 670},
};

}  // namespace

// firstRoundDelay is 1000 here, half the 2000 of story6 and story8, and sparkCount is 6, not the 8
// of story8. monsterCount covers four monster entries and one monster2, which makes 5.
constinit const LevelStyle story7{
    .name = "story7",
    .tuning = {
        .backgroundImages = {"altbackground1.png", "altbackground2.png"},
        .thirdGroundX = 2048,
        .sparkPreset = "sparks",
        .sparkCount = 6,
        .projectileRadius = 35,
        .projectileDamping = 0.3,
        .breakForce = 35.5,
        .dragClampX = -768,
        .swipeBackX = -768,
        .followLimitX = 1600,
        .drawMode = "hybr",
        .firstRoundDelay = 1000,
        .groundHitPoofDelay = 1700,
        .ratePromptTest = RatePromptTest::atMost,
        .restartLevel = 7,
        .nextLevel = 8,
        .starFadeOutDelay = 350,
        .tutorialFinger = false,
        .keyHandler = false,
        .launchSoundChannel = 1,
    },
    .layout = {
        .bestScoreStem = "level1",
        .monsterCount = 5,
        .position = 500,
        .xShape = -10,
        .yShape = 30,
        .pieces = pieces,
    },
};

}  // namespace level::styles
