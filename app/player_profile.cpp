/*
 * Converts the profile to JSON for saving and back when it is loaded. Writing copies the fields as
 * they stand, while reading trusts nothing about the stored types. The version decides first
 * whether the table is accepted at all; after that a bad field costs only its own default, so one
 * damaged number does not discard the remaining progress.
 */
#include "app/player_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace app {

nlohmann::json profileToJson(const Player& player) {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelRecord& record : player.levels)
        levels.push_back({{"attempts", record.attempts}, {"highScore", record.highScore}});
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, not
    // an array.
    return {{"soundVolume", player.soundVolume},
            {"currentLevel", player.currentLevel},
            {"levels", std::move(levels)},
            {"version", player.version}};
}

namespace {

// A whole number within [lo, hi], stored as an integer or as a float without a fraction.
template <typename Int>
std::optional<Int> wholeNumber(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    if (it->is_number_integer()) {
        if (it->is_number_unsigned()) {
            auto v = it->template get<uint64_t>();
            // Compared as unsigned before the cast, so a value above the type's maximum is refused
            // and cannot wrap to a negative one.
            if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
            return static_cast<Int>(v);
        }
        auto v = it->template get<int64_t>();
        if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return std::nullopt;
        return static_cast<Int>(v);
    }
    // For int64_t the maximum itself is not exact as a double, so the upper bound is 2^63,
    // excluded. For int, 7.0 is accepted as 7, while 7.5 and 2147483648.0 are refused.
    double v = it->template get<double>();
    // The bounds are powers of two (or one less), so these comparisons are exact.
    if (v != std::floor(v) || v < static_cast<double>(std::numeric_limits<Int>::min()) ||
        v >= -static_cast<double>(std::numeric_limits<Int>::min()))
        return std::nullopt;
    return static_cast<Int>(v);
}

LevelRecord recordFromJson(const nlohmann::json& value) {
    LevelRecord record;
    if (!value.is_object()) return record;
    record.attempts = wholeNumber<int64_t>(value, "attempts").value_or(0);
    record.highScore = wholeNumber<int64_t>(value, "highScore").value_or(0);
    return record;
}

}  // namespace

std::optional<Player> profileFromJson(const nlohmann::json& table) {
    if (!table.is_object()) return std::nullopt;
    auto version = table.find("version");
    // The type test must come before get, which throws on text.
    if (version == table.end() || !version->is_number() || version->get<double>() != profileVersion)
        return std::nullopt;

    Player player;  // every member starts at its default
    if (auto volume = table.find("soundVolume"); volume != table.end() && volume->is_number())
        player.soundVolume = std::clamp(volume->get<double>(), 0.0, 1.0);
    player.currentLevel = wholeNumber<int>(table, "currentLevel").value_or(1);
    if (auto levels = table.find("levels"); levels != table.end() && levels->is_array()) {
        // Entries beyond the 26th are ignored.
        std::size_t n = std::min(levels->size(), player.levels.size());
        for (std::size_t i = 0; i < n; ++i) player.levels[i] = recordFromJson((*levels)[i]);
    }
    return player;
}

}  // namespace app
