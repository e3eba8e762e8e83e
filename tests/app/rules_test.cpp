// The progress rules of the grid and the two additions of math2, at their boundaries.
#include <gtest/gtest.h>

#include "app/helpers.h"
#include "app/math2.h"

namespace {

// Checks the unlocking rule, the star count and the rounding and sign functions with values on
// both sides of each limit. Each table row holds the inputs and the expected result, and the tests
// call the helpers directly without a running game.
struct UnlockCase {
    int level;
    int64_t ownHighScore, previousHighScore;
    bool open;
};

const UnlockCase unlockCases[] = {
    {1, 0, 0, true},              // level 1 is always open
    {2, 0, 100000, false},        // the comparison is strict
    {2, 0, 100001, true},
    {2, 100000, 0, false},
    {2, 100001, 0, true},         // won above target, whatever the level before shows
    {5, 0, 0, false},
    {21, 0, 100001, true},
    {24, 100001, 0, true},
};

TEST(IsLevelUnlocked, OpensALevelWonAboveTargetAndTheOneAfterIt) {
    app::Game game = app::makeGame();
    for (const UnlockCase& c : unlockCases) {
        // A new player for each row keeps scores from leaking into the next one.
        app::Player player;
        player.record(c.level)->highScore = c.ownHighScore;
        // Level 1 has no level before it, so there is no record to fill.
        if (c.level > 1) player.record(c.level - 1)->highScore = c.previousHighScore;
        EXPECT_EQ(app::helpers::isLevelUnlocked(game, player, c.level), c.open)
            << "level " << c.level << " own " << c.ownHighScore << " previous " << c.previousHighScore;
    }
}

// With a target of 100000, 250000 gives 2.5. Only the top is limited: -50000 stays -0.5.
TEST(ComputeStars, IsTheScoreOverTargetUpToThree) {
    app::Game game = app::makeGame();
    const struct {
        int64_t score;
        double stars;
    } cases[] = {{0, 0}, {99999, 0.99999}, {100000, 1}, {100001, 1.00001}, {250000, 2.5},
                 {310000, 3}, {-50000, -0.5}, {1000000000000, 3}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(app::helpers::computeStars(game, c.score, 7), c.stars) << c.score;
}

// Halves go towards positive infinity, so -2.5 becomes -2, where std::round gives -3.
TEST(Math2, RoundsHalvesUpAndSignsZeroAsZero) {
    const struct {
        double x, round, sign;
    } cases[] = {{2.5, 3, 1}, {-2.5, -2, -1}, {-0.5, 0, -1}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::math2::round(c.x), c.round) << c.x;
        EXPECT_EQ(app::math2::sign(c.x), c.sign) << c.x;
    }
}

}  // namespace
