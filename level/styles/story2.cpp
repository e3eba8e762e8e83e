// Level 2: eighteen pieces around four monsters; the uprights and one plank across break.
#include "level/styles/styles.h"

namespace level::styles {

using enum PieceKind;

namespace {

// Sets out level 2 as a private table of 18 pieces and a record that adds the tuning. Breaking is
// chosen piece by piece: the five wooden uprights and the plank at x 812 are marked, while the
// stone upright and the other two planks keep the default. Pieces are placed by absolute position,
// so moving a support does not move what is above it: the monster at (812, 430) is 80 above the
// plank at (812, 510) only because both entries say so.
constexpr PieceSpec pieces[] = {
    {.kind = verticalWood, .x = 583, .y = 590, .breakable = true},
    {.kind = verticalWood, .x = 583, .y = 390, .breakable = true},
    {.kind = verticalWood, .x = 773, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 891, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 1060, .y = 640, .breakable = true},
    {.kind = verticalStone, .x = 843, .y = 640},
    {.kind = horizontalWood, .x = 584, .y = 510},
    {.kind = horizontalWood, .x = 812, .y = 510, .breakable = true},
    {.kind = horizontalWood, .x = 1080, .y = 470},
    {.kind = tombstone, .x = 736, .y = 378},
    {.kind = tombstone, .x = 890, .y = 378},
    {.kind = tombstone, .x = 380, .y = 628},
    {.kind = monster, .x = 812, .y = 430},
    {.kind = ball, .x = 471, .y = 640},
    {.kind = ball, .x = 271, .y = 640},
    {.kind = monster2, .x = 1060, .y = 430},
    {.kind = monster, .x = 1120, .y = 640},
    {.kind = monster2, .x = 720, .y = 640},
};

}  // namespace

// The breakForce of 20.5 is lower than the 25.5 of story3 and the 35.5 of story6. Balls and
// tombstones do not enter monsterCount: two monster and two monster2 entries make 4.
constinit const LevelStyle story2{
    .name = "story2",
    .tuning = {
        .backgroundImages = {"background1.png", "background2.png"},
        .thirdGroundX = 2040,
        .sparkPreset = "sparks",
        .sparkCount = 8,
        .projectileRadius = 35,
        .projectileDamping = 0.3,
        .breakForce = 20.5,
        .dragClampX = -760,
        .swipeBackX = -760,
        .followLimitX = 1600,
        .drawMode = "hybr",
        .firstRoundDelay = 2000,
        .groundHitPoofDelay = 1700,
        .ratePromptTest = RatePromptTest::atMost,
        .restartLevel = 2,
        .nextLevel = 3,
        .starFadeOutDelay = 350,
        .tutorialFinger = false,
        .keyHandler = false,
        .launchSoundChannel = 1,
    },
    .layout = {
        .bestScoreStem = "level1",
        .monsterCount = 4,
        .position = 400,
        .xShape = -10,
        .yShape = 30,
        .pieces = pieces,
    },
};

}  // namespace level::styles
