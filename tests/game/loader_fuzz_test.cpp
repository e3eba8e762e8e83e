// Random bytes, truncations and bit flips fed to the profile loader never crash it: it gives a
// valid profile or nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/player_profile.h"
#include "engine/documents.h"

namespace {

// Text refused by the parser or by the loader passes; only an accepted profile is held to the
// version, the volume range and a stable round trip. Comparing the JSON forms covers each field
// that is saved.
void expectSane(const std::string& text) {
    auto json = eng::parseJson(text);
    if (!json) return;
    auto profile = app::profileFromJson(*json);
    if (!profile) return;
    EXPECT_EQ(profile->version, 4);
    EXPECT_GE(profile->soundVolume, 0.0);
    EXPECT_LE(profile->soundVolume, 1.0);
    // A repaired profile encodes and loads back to itself.
    auto again = app::profileFromJson(app::profileToJson(*profile));
    ASSERT_TRUE(again);
    EXPECT_EQ(app::profileToJson(*again), app::profileToJson(*profile));
}

// The fixed seed repeats the same inputs on every run, 1000 for each of the four kinds of damage,
// so a failure can be reproduced.
TEST(LoaderFuzz, MutatedProfilesNeverBreakTheLoader) {
    app::Player p;
    p.levels[2].highScore = 123456;
    p.levels[2].attempts = 3;
    p.soundVolume = 0.4;
    const std::string good = *eng::encodeJson(app::profileToJson(p));
    std::mt19937_64 rng(99);
    for (int i = 0; i < 4000; ++i) {
        std::string t = good;
        switch (i % 4) {
            // The + 1 lets the length run from 0 to the full size, so empty and unharmed text can
            // both occur.
            case 0: t.resize(rng() % (t.size() + 1)); break;  // truncated
            case 1:
                // Flips one bit at a time, three times; two flips of the same bit cancel out.
                for (int k = 0; k < 3; ++k) t[rng() % t.size()] ^= static_cast<char>(1 << (rng() % 8));
                break;
            case 2:
                // Replaces about one byte in 16, leaving much of the structure for the parser to
                // follow.
                for (auto& c : t)
                    if (rng() % 16 == 0) c = static_cast<char>(rng());
                break;
            case 3: {
                t.assign(rng() % 200, '\0');
                for (auto& c : t) c = static_cast<char>(rng());
                break;
            }
        }
        expectSane(t);
    }
}

TEST(LoaderFuzz, HostileShapesAreRepairedOrRefused) {
    // Mostly well-formed JSON with wrong types or numbers beyond int64_t, such as 1e300. The last
    // case nests 5000 unclosed brackets to test the parser's depth handling.
    const std::string cases[] = {
        R"({"version":4,"levels":"x","soundVolume":"loud","currentLevel":-5})",
        R"({"version":4,"levels":[null,1,{"attempts":"a","highScore":1e300}],"soundVolume":1e308})",
        R"({"version":4,"levels":[{"attempts":-1,"highScore":-99999999999999999999}]})",
        R"({"version":4.0,"currentLevel":1e20})",
        R"([{"version":4}])",
        R"({"version":[4]})",
        "{\"version\":4,\"levels\":[" + std::string(5000, '[') + "]}",
    };
    for (const std::string& c : cases) expectSane(c);
}

}  // namespace
