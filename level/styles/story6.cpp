// Level 6: twenty-four pieces and seven monsters; the projectile is the small, strongly damped one.
#include "level/styles/styles.h"

namespace level::styles {

using enum PieceKind;

namespace {

// Sets out level 6 as a private table of 24 pieces and a record that adds the tuning. Ten entries
// are marked breakable: five wooden uprights, both balls and the three planks. The wooden upright
// at (913, 440) is not marked; it shares its x with the stone one at y 640 and is placed 200 above
// it, so the two should be moved together. The array takes its length from its entries, so a new
// piece needs no size changed, but a new monster needs monsterCount changed.
constexpr PieceSpec pieces[] = {
    {.kind = verticalWood, .x = 623, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 603, .y = 340, .breakable = true},
    {.kind = verticalWood, .x = 723, .y = 640, .breakable = true},
    {.kind = ball, .x = 871, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 821, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 343, .y = 640, .breakable = true},
    {.kind = ball, .x = 471, .y = 640, .breakable = true},
    {.kind = verticalStone, .x = 913, .y = 640},
    {.kind = verticalWood, .x = 913, .y = 440},
    {.kind = verticalStone, .x = 643, .y = 640},
    {.kind = verticalStone, .x = 343, .y = 640},
    {.kind = horizontalWood, .x = 624, .y = 510, .breakable = true},
    {.kind = horizontalWood, .x = 800, .y = 510, .breakable = true},
    {.kind = horizontalWood, .x = 712, .y = 423, .breakable = true},
    {.kind = tombstone, .x = 736, .y = 378},
    {.kind = tombstone, .x = 836, .y = 378},
    {.kind = tombstone, .x = 580, .y = 378},
    {.kind = monster, .x = 836, .y = 640},
    {.kind = monster, .x = 700, .y = 370},
    {.kind = monster2, .x = 680, .y = 670},
    {.kind = monster2, .x = 180, .y = 670},
    {.kind = monster2, .x = 880, .y = 670},
    {.kind = monster2, .x = 180, .y = 670},
    {.kind = monster, .x = 400, .y = 670},
};

}  // namespace

// The projectile settings go together here: radius 25 and damping 0.8, against 35 and 0.3 in
// story7. sparkCount is 6 and drawMode "normal", so copying the tuning of a neighbouring level
// would change more than the level numbers. monsterCount is three monster entries plus four
// monster2, 7.
constinit const LevelStyle story6{
    .name = "story6",
    .tuning = {
        .backgroundImages = {"background1.png", "background2.png"},
        .thirdGroundX = 2048,
        .sparkPreset = "sparks",
        .sparkCount = 6,
        .projectileRadius = 25,
        .projectileDamping = 0.8,
        .breakForce = 35.5,
        .dragClampX = -768,
        .swipeBackX = -768,
        .followLimitX = 1600,
        .drawMode = "normal",
        .firstRoundDelay = 2000,
        .groundHitPoofDelay = 1700,
        .ratePromptTest = RatePromptTest::atMost,
        .restartLevel = 6,
        .nextLevel = 7,
        .starFadeOutDelay = 350,
        .tutorialFinger = false,
        .keyHandler = false,
        .launchSoundChannel = 1,
    },
    .layout = {
        .bestScoreStem = "level1",
        .monsterCount = 7,
        .position = 500,
        .xShape = -10,
        .yShape = 30,
        .pieces = pieces,
    },
};

}  // namespace level::styles
