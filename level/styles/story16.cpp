// Level 16: the pieces of level 14, with the tuning shared by levels 15 to 19.
#include "level/styles/styles.h"

namespace level::styles {

// Gives level 16 its own tuning and level numbers over the array defined in story14.cpp. Only the
// declaration of that array is visible here, so the compiler cannot check monsterCount against it:
// if the number of monsters there changes from 3 + 1, the 4 here must be changed by hand as well.
constinit const LevelStyle story16{
    .name = "story16",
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
        .restartLevel = 16,
        .nextLevel = 17,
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
