// A process killed at random moments while it saves the profile and the best score never leaves
// a file that fails to parse or that lost the previous good content.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "app/player_profile.h"
#include "engine/documents.h"

namespace {

std::filesystem::path freshDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("bvt-crash-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string profileText(int64_t score) {
    app::Player p;
    p.levels[0].highScore = score;
    p.levels[0].attempts = score;
    return *eng::encodeJson(app::profileToJson(p));
}

// Saves ever larger scores until killed.
[[noreturn]] void saveForever(const std::filesystem::path& dir, int64_t from) {
    eng::Documents docs(dir);
    for (int64_t s = from;; ++s) {
        docs.writeText("player", profileText(s));
        docs.writeText("level1.data", std::to_string(s));
    }
}

TEST(CrashSafety, KilledSavesLeaveTheOldOrTheNewFileWhole) {
    auto dir = freshDir();
    eng::Documents docs(dir);
    std::mt19937 rng(12345);
    // Each file only ever gets larger numbers, so a file below its last seen value lost content.
    int64_t lastProfile = 1, lastBest = 1;
    ASSERT_TRUE(docs.writeText("player", profileText(1)));
    ASSERT_TRUE(docs.writeText("level1.data", "1"));
    const int trials = 120;
    for (int trial = 0; trial < trials; ++trial) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForever(dir, std::max(lastProfile, lastBest) + 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        auto text = docs.readText("player");
        ASSERT_TRUE(text) << "trial " << trial;
        auto json = eng::parseJson(*text);
        ASSERT_TRUE(json) << "trial " << trial << ": " << *text;
        auto profile = app::profileFromJson(*json);
        ASSERT_TRUE(profile) << "trial " << trial;
        EXPECT_GE(profile->levels[0].highScore, lastProfile) << "trial " << trial;

        auto best = docs.readText("level1.data");
        ASSERT_TRUE(best) << "trial " << trial;
        ASSERT_FALSE(best->empty()) << "trial " << trial;
        EXPECT_EQ(best->find_first_not_of("0123456789"), std::string::npos) << *best;
        EXPECT_GE(std::stoll(*best), lastBest) << "trial " << trial;
        lastProfile = profile->levels[0].highScore;
        lastBest = std::stoll(*best);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
