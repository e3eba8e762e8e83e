// The shared state of the running game: the `game` record with its level table, and the player
// profile `player` with its level records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// One row of game.levels.
struct LevelEntry {
    std::string mode = "moves";
    std::string style;
    int targetMoves = 4;
    int64_t targetScore = 100000;
};

constexpr int levelCount = 24;        // rows of the level table
constexpr int profileLevelCount = 26;  // records of the profile
constexpr int gridLevelCount = 21;     // eggs of the level-select grid

struct Game {
    bool debug = false;
    double w = 1024;
    double h = 768;
    double centerX = 512;
    double centerY = 384;
    std::string font = "Driod-Sans";
    std::string mode = "moves";
    std::string style = "story1";
    int level = 1;
    int64_t score = 0;
    int moves = 0;
    int stories = 0;
    int time = 0;
    int64_t targetScore = 100;
    int targetMoves = 100;
    int targetTime = 100;
    std::vector<LevelEntry> levels;  // index 0 is level 1

    // The row of level n (1-based), or nullptr outside 1..24.
    const LevelEntry* entry(int n) const {
        return n >= 1 && n <= static_cast<int>(levels.size()) ? &levels[static_cast<std::size_t>(n - 1)] : nullptr;
    }
};

// Builds `game` with its start-up values and its 24 level rows.
Game makeGame();

// One row of player.levels.
struct LevelRecord {
    int64_t attempts = 0;   // wins on that level
    int64_t highScore = 0;  // best winning final score, bonus included
};

struct Player {
    double soundVolume = 1;
    int currentLevel = 1;
    std::array<LevelRecord, profileLevelCount> levels{};  // index 0 is level 1
    int version = 4;

    // The record of level n (1-based), or nullptr outside 1..26.
    LevelRecord* record(int n) {
        return n >= 1 && n <= profileLevelCount ? &levels[static_cast<std::size_t>(n - 1)] : nullptr;
    }
    const LevelRecord* record(int n) const { return const_cast<Player*>(this)->record(n); }
};

}  // namespace app
