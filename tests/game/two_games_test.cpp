// Two games on one data folder, as a player who starts the game twice would have them: the
// second is refused and changes nothing there, the first keeps all it saves, and a first game
// that is killed leaves the folder free for the next.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/player_profile.h"
#include "app/shell_fixture.h"
#include "engine/documents.h"
#include "game/program_fixture.h"

namespace {

namespace fs = std::filesystem;

// Into level 1 and the shot that wins it, then the tap on to the result screen.
constexpr const char* winningPlay =
    "at 3000 tap 512 410\nat 3800 tap 62 174\nat 9000 drag 210 518 150 500 300\nat 12800 tap 600 300\n";

std::optional<app::Player> savedProfile(const fs::path& dataDir) {
    const std::optional<std::string> text = shell_test::readFile(dataDir / "player");
    const std::optional<nlohmann::json> table = text ? eng::parseJson(*text) : std::nullopt;
    return table ? app::profileFromJson(*table) : std::nullopt;
}

// Every entry of the folder with its content.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        entries[e.path().filename().string()] = shell_test::readFile(e.path()).value_or("<unreadable>");
    return entries;
}

TEST(TwoGames, TheSecondOnAFolderIsRefusedUntouchedAndAKilledFirstLeavesItFree) {
    const fs::path base = shell_test::freshDir();
    const fs::path data = base / "data";
    shell_test::writeFile(base / "win", winningPlay);
    const std::string winArgs = "--headless --frames 840 --data-dir " + program_test::quoted(data.string()) +
                                " --script " + program_test::quoted((base / "win").string());

    // The first game wins level 1 and stays open on its result screen.
    program_test::BackgroundGame first(
        {"--headless", "--frames", "100000000", "--data-dir", data.string(), "--script", (base / "win").string()},
        base / "first.log");
    std::optional<app::Player> won;
    for (int i = 0; i < 600 && !(won && won->levels[0].attempts == 1); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        won = savedProfile(data);
    }
    ASSERT_TRUE(won && won->levels[0].attempts == 1) << "the first game won";
    ASSERT_TRUE(first.running());

    // A left-over of a killed save, which a start-up of its own would clean.
    const std::string leftOver = "player.tmp-" + std::to_string(program_test::endedProcess()) + "-0";
    shell_test::writeFile(data / leftOver, "half");
    const std::map<std::string, std::string> before = contents(data);
    const program_test::GameRun second = program_test::runGame(winArgs);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.out.find("already in use by another game\t" + data.string() + "\n"), std::string::npos)
        << second.out;
    EXPECT_EQ(second.out.find("going to level"), std::string::npos) << "the second game did not play:\n" << second.out;
    EXPECT_EQ(contents(data), before) << "the first game's results and the left-over are as they were";
    EXPECT_TRUE(first.running());

    first.kill();
    const program_test::GameRun next = program_test::runGame(winArgs);
    EXPECT_EQ(next.exitCode, 0) << next.out;
    const std::optional<app::Player> after = savedProfile(data);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->levels[0].attempts, 2) << "the first game's win and this one";
    EXPECT_EQ(after->levels[0].highScore, won->levels[0].highScore);
    EXPECT_EQ(contents(data).count(leftOver), 0u) << "cleaned by a start that holds the folder";
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace
