#include "app/game_state.h"

namespace app {

Game makeGame() {
    Game game;  // the start-up values are the members' initialisers
    game.levels.reserve(levelCount);
    for (int n = 1; n <= levelCount; ++n) {
        LevelEntry entry;
        entry.style = "story" + std::to_string(n);
        game.levels.push_back(entry);
    }
    return game;
}

}  // namespace app
