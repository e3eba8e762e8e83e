// The profile file "player" at start-up: used, repaired or replaced by the default profile.
#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "app/player_profile.h"
#include "app/shell_fixture.h"
#include "engine/documents.h"

namespace {

using shell_test::Game;

// Writes a "player" file into a new documents folder, starts the app on it and checks the profile
// in memory, the master volume and what is left on disk. The table separates profiles that are
// kept, with unusable members mended in memory only, from those replaced by the default. Further
// tests cover one badly typed profile in detail and a documents path that is really a plain file.
// Game is built unstarted, so the file must be written between its construction and start().
struct ProfileCase {
    const char* name;
    std::optional<std::string> file;  // the "player" file before start-up; nothing: no file
    bool used;                        // the stored profile was kept (else the default replaced it)
    double volume;                    // the master volume set at start-up
    int64_t level3HighScore;          // what player.levels shows for level 3 afterwards
    int currentLevel;                 // what player.currentLevel shows afterwards
};

// A profile whose currentLevel member holds `currentLevel` as JSON text; left out when empty.
std::string profileText(const std::string& version, const std::string& volume, const std::string& levels,
                        const std::string& currentLevel = "7") {
    // The arguments are pasted in as raw JSON, so a case chooses the type as well as the value: 7
    // gives a number, "\"7\"" a string and "null" a null.
    const std::string member = currentLevel.empty() ? "" : R"("currentLevel":)" + currentLevel + ",";
    return R"({"soundVolume":)" + volume + "," + member + R"("levels":)" + levels + R"(,"version":)" + version + "}";
}

// Gives 26 records that are all zero except level 3, so a kept profile shows 123456 there and a
// replaced one shows 0.
std::string fullLevels() {
    std::string s = "[";
    for (int i = 1; i <= 26; ++i)
        s += std::string(i > 1 ? "," : "") + R"({"attempts":)" + (i == 3 ? "2" : "0") + R"(,"highScore":)" +
             (i == 3 ? "123456" : "0") + "}";
    return s + "]";
}

// Only the number 4 counts as version 4: 4.0 is accepted, the text "4" is not. A volume of 7 is
// held at 1, and a volume that is text becomes 1. For currentLevel, 7.0 passes as a whole number
// while 7.5 falls back to 1.
const ProfileCase profileCases[] = {
    {"missing", std::nullopt, false, 1, 0, 1},
    {"invalid_json", std::string("{\"version\":4,"), false, 1, 0, 1},
    {"empty_object", std::string("{}"), false, 1, 0, 1},
    {"number_four", std::string("4"), false, 1, 0, 1},
    {"version_3", profileText("3", "0.3", fullLevels()), false, 1, 0, 1},
    {"version_text_4", profileText("\"4\"", "0.3", fullLevels()), false, 1, 0, 1},
    {"version_4_point_0", profileText("4.0", "0.5", fullLevels()), true, 0.5, 123456, 7},
    {"valid_quiet", profileText("4", "0.3", fullLevels()), true, 0.3, 123456, 7},
    {"short_levels_loud", profileText("4", "7", R"([{"attempts":1,"highScore":5},{"attempts":0,"highScore":0},)"
                                                R"({"attempts":3,"highScore":200000}])"),
     true, 1, 200000, 7},
    {"ill_typed_members", profileText("4", "\"loud\"", R"({"attempts":1})"), true, 1, 0, 7},
    // A used profile without a usable currentLevel starts from level 1, the default.
    {"current_level_missing", profileText("4", "0.3", fullLevels(), ""), true, 0.3, 123456, 1},
    {"current_level_text", profileText("4", "0.3", fullLevels(), "\"7\""), true, 0.3, 123456, 1},
    {"current_level_fraction", profileText("4", "0.3", fullLevels(), "7.5"), true, 0.3, 123456, 1},
    {"current_level_null", profileText("4", "0.3", fullLevels(), "null"), true, 0.3, 123456, 1},
    {"current_level_7_point_0", profileText("4", "0.3", fullLevels(), "7.0"), true, 0.3, 123456, 7},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProfileCase; failures then show the case name.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class ProfileLoad : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileLoad, UsesAVersion4ProfileAndReplacesAnyOther) {
    const ProfileCase& c = GetParam();
    Game g;
    if (c.file) shell_test::writeFile(g.playerFile(), *c.file);
    g.app->start();

    const app::Player& player = g.app->player;
    EXPECT_EQ(player.version, 4);
    // The array counts from 0, so index 2 is level 3.
    EXPECT_EQ(player.levels[2].highScore, c.level3HighScore);
    EXPECT_EQ(player.currentLevel, c.currentLevel);
    EXPECT_DOUBLE_EQ(g.rt->audio().masterVolume(), c.volume);
    // This must be an ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(g.rt->audio().volumeChanges().empty());
    // The value asked for is already within range: a stored volume of 7 has to reach the audio as
    // 1.
    EXPECT_DOUBLE_EQ(g.rt->audio().volumeChanges().back().asked, c.volume);

    std::optional<std::string> after = shell_test::readFile(g.playerFile());
    ASSERT_TRUE(after.has_value());
    if (c.used) {
        // Compares the bytes, so even rewriting 4.0 as 4 would fail here.
        EXPECT_EQ(after, c.file) << "a used profile is not rewritten, not even when repaired";
    } else {
        // The default is compared as parsed JSON, which leaves spacing and member order free.
        auto json = eng::parseJson(*after);
        ASSERT_TRUE(json.has_value());
        EXPECT_EQ(*json, app::profileToJson(app::Player{})) << "the default profile was written";
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ProfileLoad, testing::ValuesIn(profileCases),
                         [](const testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

TEST(ProfileRepair, FillsAShortOrIllTypedProfileInMemory) {
    Game g;
    shell_test::writeFile(g.playerFile(),
                          profileText("4", "-2", R"([{"attempts":1,"highScore":5},7,{"attempts":3.5,"highScore":200000.0}])"));
    g.app->start();
    const app::Player& p = g.app->player;
    // The stored volume of -2 is held at the lower end, 0.
    EXPECT_EQ(p.soundVolume, 0);
    EXPECT_EQ(p.levels[0].attempts, 1);
    EXPECT_EQ(p.levels[0].highScore, 5);
    EXPECT_EQ(p.levels[1].highScore, 0) << "a record that is not an object is a zero record";
    EXPECT_EQ(p.levels[2].attempts, 0) << "a fraction is no whole number";
    // 200000.0 has no fraction, so it is taken as a whole number.
    EXPECT_EQ(p.levels[2].highScore, 200000);
    // The file holds only three records; the rest up to 26 are filled with zeros. record() counts
    // levels from 1, unlike the levels array.
    for (int n = 4; n <= 26; ++n) EXPECT_EQ(p.record(n)->highScore, 0);
}

TEST(ProfileSave, AFolderThatCannotBeWrittenGivesFalseAndKeepsTheProfile) {
    Game g;
    g.app->start();
    // Values unlike the default make a profile that was reset by the failed save show up in the
    // comparison below.
    g.app->player.levels[4].highScore = 150000;
    g.app->player.currentLevel = 5;
    const app::Player before = g.app->player;

    // As root, permissions do not stop writes: put a plain file where the folder was.
    shell_test::fs::remove_all(g.docs);
    // With a plain file at the folder's path, "player" cannot be created beneath it, whoever runs
    // the test.
    shell_test::writeFile(g.docs, "not a folder");
    EXPECT_FALSE(g.app->utils.saveTable(app::profileToJson(g.app->player), "player"));
    EXPECT_EQ(app::profileToJson(g.app->player), app::profileToJson(before));
    EXPECT_EQ(shell_test::readFile(g.docs), "not a folder");
}

TEST(ProfileSave, StartUpWithoutAUsableFolderRunsOnTheDefaultProfile) {
    shell_test::fs::path parent = shell_test::freshDir();
    shell_test::fs::path file = parent / "documents";
    shell_test::writeFile(file, "x");
    {
        // The inner scope ends the game, whose destructor removes its documents path, before the
        // parent folder is deleted.
        Game g(file);
        g.app->start();
        EXPECT_EQ(app::profileToJson(g.app->player), app::profileToJson(app::Player{}));
        // The loading scene hands over after 1000 ms, so reaching "mainmenu" shows that start-up
        // carried on without storage.
        g.runUntil(1000);
        EXPECT_EQ(g.scene(), "mainmenu");
        EXPECT_EQ(shell_test::readFile(file), "x");
    }
    shell_test::fs::remove_all(parent);
}

}  // namespace
