// The player profile as JSON: the file "player" holds one object with the members soundVolume,
// currentLevel, levels (26 objects of attempts and highScore, level 1 first) and version.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "app/game_state.h"

namespace app {

// The profile's format version; a stored profile of any other version is replaced.
constexpr int profileVersion = 4;

// The JSON object of `player`.
nlohmann::json profileToJson(const Player& player);

// The profile held by `table`, or nothing when it is no profile of this version: not an object,
// or `version` not the number 4 (4.0 counts, the text "4" does not). A version-4 object with
// missing or ill-typed members is repaired: levels padded to 26 zero records, each bad field at
// its default, soundVolume clamped to 0..1.
std::optional<Player> profileFromJson(const nlohmann::json& table);

}  // namespace app
