// Level 1, the tutorial: eleven breakable pieces and two monsters; the only level with
// the tutorial finger and the key handler.
#include "level/styles/styles.h"

namespace level::styles {

using enum PieceKind;

namespace {

// The x values are before the layout's shift: with position 400 the first piece lands at 523 + 400
// = 923. Entries are built in this order. The monsters leave breakable out, as buildLayout picks
// their listener by kind.
constexpr PieceSpec pieces[] = {
    {.kind = verticalWood, .x = 523, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 713, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 989, .y = 640, .breakable = true},
    {.kind = verticalWood, .x = 851, .y = 640, .breakable = true},
    {.kind = ball, .x = 471, .y = 640, .breakable = true},
    {.kind = ball, .x = 871, .y = 640, .breakable = true},
    {.kind = ball, .x = 771, .y = 640, .breakable = true},
    {.kind = horizontalWood, .x = 512, .y = 480, .breakable = true},
    {.kind = horizontalWood, .x = 802, .y = 480, .breakable = true},
    {.kind = monster2, .x = 810, .y = 470},
    {.kind = monster, .x = 530, .y = 470},
};

}  // namespace

// constinit makes the compiler reject any initialiser that needs run time, so the style is ready
// before other static objects are built. Designated fields must keep the order of their
// declaration. monsterCount has to match the monster entries above, here 2. A shot that hits only
// the ground waits 1900 ms before the projectile vanishes, against 1200 ms after a piece.
constinit const LevelStyle story1{
    .name = "story1",
    .tuning = {
        .backgroundImages = {"altbackground1.png", "altbackground2.png"},
        .thirdGroundX = 2040,
        .sparkPreset = "sparks",
        .sparkCount = 8,
        .projectileRadius = 35,
        .projectileDamping = 0.3,
        .breakForce = 20.5,
        .dragClampX = -760,
        .swipeBackX = -760,
        .followLimitX = 1500,
        .drawMode = "normal",
        .firstRoundDelay = 1000,
        .groundHitPoofDelay = 1900,
        .ratePromptTest = RatePromptTest::atMost,
        .restartLevel = 1,
        .nextLevel = 2,
        .starFadeOutDelay = 6500,
        .tutorialFinger = true,
        .keyHandler = true,
        .launchSoundChannel = std::nullopt,
    },
    .layout = {
        .bestScoreStem = "level1",
        .monsterCount = 2,
        .position = 400,
        .xShape = -10,
        .yShape = 30,
        .pieces = pieces,
    },
};

}  // namespace level::styles
