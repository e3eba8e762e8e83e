// The game program run headless, as CI and a player with a script would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string out;
};

GameRun runGame(const std::string& args) {
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + BVT_GAME_BINARY + " " + args + " 2>&1";
    GameRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(HeadlessRunner, PlaysAScriptTheSameWayTwiceAndWritesScreenshots) {
    fs::path dir = shell_test::freshDir();
    std::ofstream(dir / "win.txt") << "at 3000 tap 512 410\n"
                                      "at 3800 tap 62 174\n"
                                      "at 9000 drag 210 518 150 500 300\n"
                                      "at 12800 tap 600 300\n"
                                      "at 14000 screenshot " << (dir / "result.png").string() << "\n";
    std::string common = "--headless --frames 900 --seed 5 --script " + (dir / "win.txt").string() +
                         " --screenshot 2000:" + (dir / "title.png").string();
    GameRun first = runGame(common + " --data-dir " + (dir / "a").string());
    GameRun second = runGame(common + " --data-dir " + (dir / "b").string());
    EXPECT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.out, second.out);  // deterministic for a seed
    EXPECT_NE(first.out.find("going to level \t1"), std::string::npos);
    EXPECT_NE(first.out.find("Monster destroyed! Force: "), std::string::npos);
    for (const char* shot : {"title.png", "result.png"}) {
        std::ifstream png(dir / shot, std::ios::binary);
        char sig[8] = {};
        png.read(sig, 8);
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << shot;
    }
    EXPECT_TRUE(fs::exists(dir / "a" / "player"));
    EXPECT_TRUE(fs::exists(dir / "a" / "level1.data"));
    fs::remove_all(dir);
}

TEST(HeadlessRunner, RefusesABadScriptOrCommandLine) {
    fs::path dir = shell_test::freshDir();
    std::ofstream(dir / "bad.txt") << "at 10 jump 1 2\n";
    GameRun badScript = runGame("--headless --frames 10 --data-dir " + dir.string() + " --script " + (dir / "bad.txt").string());
    EXPECT_EQ(badScript.exitCode, 1);
    EXPECT_NE(badScript.out.find("line 1"), std::string::npos);
    GameRun badLine = runGame("--headless --frames lots");
    EXPECT_EQ(badLine.exitCode, 2);
    EXPECT_NE(badLine.out.find("usage"), std::string::npos);
    std::ofstream(dir / "exit.txt") << "at 100 system exit\n";
    GameRun exitLine = runGame("--headless --frames 100000 --data-dir " + dir.string() + " --script " + (dir / "exit.txt").string());
    EXPECT_EQ(exitLine.exitCode, 0);
    fs::remove_all(dir);
}

}  // namespace
