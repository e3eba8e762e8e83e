// The game program itself, run as a player or CI would run it: its exit code and what it printed.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace program_test {

struct GameRun {
    int exitCode = -1;
    std::string out;  // standard output and standard error together
};

// Runs `program` with `args` (shell words) without a sound card; `prefix` goes before the
// program (environment settings, a command that runs it). A run that hangs is killed after a
// minute and gives exit code 137.
inline GameRun runProgram(const std::string& program, const std::string& args, const std::string& prefix) {
    std::string cmd = "SDL_AUDIODRIVER=dummy timeout -s KILL 60 " + prefix + " " + program + " " + args + " 2>&1";
    GameRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the game as built (see runProgram).
inline GameRun runGame(const std::string& args, const std::string& prefix = "") {
    return runProgram(BVT_GAME_BINARY, args, prefix);
}

// A user without a password entry, a home folder or any group: when the tests run as root (as CI
// does), the runs that must meet permissions the way a player does are made as this user.
constexpr uid_t unprivilegedUser = 54321;

// Makes `uid` (and the group of the same number) the owner of `path` and of all it holds, links
// themselves rather than what they lead to. Needs root.
inline void giveTo(uid_t uid, const std::filesystem::path& path) {
    std::error_code ec;
    ::lchown(path.c_str(), uid, uid);
    for (std::filesystem::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        ::lchown(it->path().c_str(), uid, uid);
}

// runGame as `uid` with its own group and no others (see unprivilegedUser); `prefix` goes between
// the change of user and the program. The build folder may lie where only its owner can go (a
// checkout under /root), so the program and its assets run from a copy in a fresh folder anyone
// can reach (mode 0755, each file's own mode kept), removed afterwards. Needs root.
inline GameRun runGameAs(uid_t uid, const std::string& args, const std::string& prefix = "") {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "bvt-program-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path folder(pattern);
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec, ec);
    const fs::path program = folder / fs::path(BVT_GAME_BINARY).filename();
    fs::copy_file(BVT_GAME_BINARY, program, ec);
    fs::permissions(program, fs::status(BVT_GAME_BINARY, ec).permissions(), ec);
    fs::copy(BVT_ASSETS_DIR, folder / "assets", fs::copy_options::recursive, ec);
    const std::string user = std::to_string(uid);
    GameRun run = runProgram(program.string(), args,
                             "setpriv --reuid=" + user + " --regid=" + user + " --clear-groups " + prefix);
    fs::remove_all(folder, ec);
    return run;
}

// Single quotes around `word` for the shell.
inline std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace program_test
