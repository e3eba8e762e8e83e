// Level 3: twenty-two pieces and five monsters, breaking at 25.5.
#include "level/styles/styles.h"

namespace level::styles {

using enum PieceKind;

namespace {

// Sets out level 3 as a private table of 22 pieces and a record that adds the tuning. Nine entries
// are marked breakable: three of the five wooden uprights, both balls and all four planks. The
// uprights at x 623 and 423 and the stone one keep the default, so kind alone does not tell
// whether a piece breaks. When adding an entry, keep the order kind, x, y, breakable, because
// designated initializers must follow the order in which the struct declares its members.
constexpr PieceSpec pieces[] = {
    {.kind = verticalWood, .x = 623, .y = 640},
    {.kind = verticalWood, .x = 723, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 821, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 1041, .y = 600, .breakable = true},
    {.kind = verticalWood, .x = 423, .y = 640},
    {.kind = ball, .x = 281, .y = 640, .breakable = true},
    {.kind = ball, .x = 471, .y = 640, .breakable = true},
    {.kind = verticalStone, .x = 843, .y = 640},
    {.kind = horizontalWood, .x = 624, .y = 510, .breakable = true},
    {.kind = horizontalWood, .x = 1041, .y = 460, .breakable = true},
    {.kind = horizontalWood, .x = 812, .y = 510, .breakable = true},
    {.kind = horizontalWood, .x = 712, .y = 423, .breakable = true},
    {.kind = tombstone, .x = 736, .y = 378},
    {.kind = tombstone, .x = 836, .y = 378},
    {.kind = tombstone, .x = 36, .y = 380},
    {.kind = tombstone, .x = 36, .y = 640},
    {.kind = tombstone, .x = 580, .y = 378},
    {.kind = monster, .x = 1076, .y = 640},
    {.kind = monster, .x = 700, .y = 370},
    {.kind = monster2, .x = 680, .y = 370},
    {.kind = monster, .x = 200, .y = 670},
    {.kind = monster, .x = 400, .y = 670},
};

}  // namespace

// dragClampX and swipeBackX are separate settings: here they are -768 and -760, while in story2
// and story6 the two are equal, so do not derive one from the other. monsterCount covers four
// monster entries and one monster2, which makes 5.
constinit const LevelStyle story3{
    .name = "story3",
    .tuning = {
        .backgroundImages = {"altbackground1.png", "altbackground2.png"},
        .thirdGroundX = 2048,
        .sparkPreset = "sparks",
        .sparkCount = 8,
        .projectileRadius = 35,
        .projectileDamping = 0.3,
        .breakForce = 25.5,
        .dragClampX = -768,
        .swipeBackX = -760,
        .followLimitX = 1600,
        .drawMode = "hybr",
        .firstRoundDelay = 2000,
        .groundHitPoofDelay = 1700,
        .ratePromptTest = RatePromptTest::atMost,
        .restartLevel = 3,
        .nextLevel = 4,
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
