// Corrupt files the game reads ("player" and "level1.data") never crash it: the profile falls
// back to the default (and is written again) and the best score counts as 0.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/player_profile.h"
#include "app/shell_fixture.h"
#include "engine/documents.h"
#include "level/level1.h"

namespace {

struct BadFiles {
    std::string player;
    std::string best;
    int64_t expectedBest;
};

// Starts a game on these files and walks into level 1 straight away.
void playOn(const BadFiles& files, bool expectDefaultProfile) {
    auto docs = shell_test::freshDir();
    eng::Documents d(docs);
    d.writeText("player", files.player);
    d.writeText("level1.data", files.best);
    shell_test::Game g(docs);
    g.app->start();
    if (expectDefaultProfile) {
        auto saved = d.readText("player");
        ASSERT_TRUE(saved);
        EXPECT_EQ(*eng::parseJson(*saved), app::profileToJson(app::Player{}));
    }
    g.app->player.currentLevel = 1;
    g.rt->scenes().gotoScene("level1");
    g.runFor(1700);
    auto* lvl = dynamic_cast<level::Level1*>(g.rt->scenes().current());
    ASSERT_TRUE(lvl);
    EXPECT_EQ(lvl->bestScore, files.expectedBest);
    EXPECT_TRUE(lvl->isPlaying);  // the first shot is armed: the level runs
}

TEST(BadFiles, ATableOfCorruptFilesFallsBack) {
    const BadFiles cases[] = {
        {"", "", 0},
        {"{\"version\":4,\"levels\":[", "12a", 0},
        {"\xff\xfe\x00\x01", "-5", 0},
        {"null", "1e5", 0},
        {"[4]", "99999999999999999999999", 0},
        {"{\"version\":\"4\"}", " 42", 0},
        {"{\"version\":3,\"currentLevel\":7}", "42\n", 0},
        {"{\"version\":4", "4.5", 0},
        {"{}", "0x10", 0},
        {"{\"version\":4,\"levels\":{}}garbage", "777", 777},
    };
    for (const BadFiles& c : cases) {
        SCOPED_TRACE(c.player + " / " + c.best);
        playOn(c, true);
    }
}

TEST(BadFiles, RandomBytesInBothFilesNeverBreakTheStart) {
    std::mt19937_64 rng(2026);
    for (int i = 0; i < 25; ++i) {
        BadFiles f;
        f.player.resize(rng() % 120);
        for (auto& ch : f.player) ch = static_cast<char>(rng());
        f.best.resize(rng() % 12);
        for (auto& ch : f.best) ch = static_cast<char>('0' + rng() % 12);  // digits and a few others
        bool digitsOnly = !f.best.empty() && f.best.find_first_not_of("0123456789") == std::string::npos;
        f.expectedBest = digitsOnly && f.best.size() < 19 ? std::stoll(f.best) : 0;
        SCOPED_TRACE(f.best);
        playOn(f, !eng::parseJson(f.player));
    }
}

}  // namespace
