/*
 * Measures progress against the targetScore in a level's table row; a level number without a row
 * counts as no progress instead of failing.
 */
#include "app/helpers.h"

#include <algorithm>

namespace app::helpers {

double computeStars(const Game& game, int64_t score, int level) {
    const LevelEntry* entry = game.entry(level);
    if (!entry || entry->targetScore == 0) return 0;
    // A score of 250000 against a target of 100000 gives 2.5, and 400000 is capped at 3.
    return std::min(3.0, static_cast<double>(score) / static_cast<double>(entry->targetScore));
}

namespace {
// Whether level n has been won above its own target score.
bool wonAboveTarget(const Game& game, const Player& player, int n) {
    const LevelEntry* entry = game.entry(n);
    const LevelRecord* record = player.record(n);
    return entry && record && record->highScore > entry->targetScore;
}
}  // namespace

bool isLevelUnlocked(const Game& game, const Player& player, int level) {
    if (level == 1) return true;
    // Level 25 has no row but opens through level 24.
    return wonAboveTarget(game, player, level) || wonAboveTarget(game, player, level - 1);
}

}  // namespace app::helpers
