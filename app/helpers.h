// helpers: the progress rules that the level-select grid shows.
#pragma once

#include <cstdint>

#include "app/game_state.h"

namespace app::helpers {

// The smaller of 3 and score / targetScore of level `level`: a fraction, not rounded, without a
// lower bound. 0 for a level outside the level table.
double computeStars(const Game& game, int64_t score, int level);

// Level 1 always; another level n when level n's high score, or level n - 1's, is strictly above
// that same level's targetScore.
bool isLevelUnlocked(const Game& game, const Player& player, int level);

}  // namespace app::helpers
