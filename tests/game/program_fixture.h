// The game program itself, run as a player or CI would run it: its exit code and what it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace program_test {

struct GameRun {
    int exitCode = -1;
    std::string out;  // standard output and standard error together
};

// Runs the game with `args` (shell words) without a sound card; `prefix` goes before the
// program (environment settings, a command that runs it). A run that hangs is killed after a
// minute and gives exit code 137.
inline GameRun runGame(const std::string& args, const std::string& prefix = "") {
    std::string cmd = "SDL_AUDIODRIVER=dummy timeout -s KILL 60 " + prefix + " " + BVT_GAME_BINARY + " " + args + " 2>&1";
    GameRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes around `word` for the shell.
inline std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace program_test
