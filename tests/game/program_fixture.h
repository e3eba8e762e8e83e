// The game program itself, run as a player or CI would run it: its exit code and what it printed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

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

// A process id that ran and has ended.
inline pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The game program running in the background with SDL's dummy video and audio drivers, its
// standard output and error going to `log`, while the test acts on its folders. A game still
// running when this goes, or when the test program ends, is killed.
class BackgroundGame {
public:
    BackgroundGame(std::vector<std::string> args, std::filesystem::path log) : log_(std::move(log)) {
        args.insert(args.begin(), BVT_GAME_BINARY);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0)
                env.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        // Everything the child needs is made before the fork: after it, only system calls.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~BackgroundGame() { kill(); }
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() { return started() && !reaped(WNOHANG); }
    std::string printed() const {
        std::ifstream in(log_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Whether the game printed `part` within `limit`, running or having ended.
    bool printsWithin(const std::string& part, std::chrono::seconds limit) {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (printed().find(part) != std::string::npos) return true;
            if (!running()) return printed().find(part) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Ends it at once, as a crash or the system's task manager would.
    void kill() {
        if (!running()) return;
        ::kill(pid_, SIGKILL);
        reaped(0);
    }

    // Asks the game to close as the window manager would (SDL turns the signal into a quit) and
    // gives its exit code, or -1 when it did not end within `limit` or was killed.
    int close(std::chrono::seconds limit) {
        if (running()) ::kill(pid_, SIGTERM);
        for (auto end = std::chrono::steady_clock::now() + limit; running() && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    // Whether the game has ended, waiting for it with `options` 0; its status is kept.
    bool reaped(int options) {
        if (!exited_ && started() && ::waitpid(pid_, &status_, options) == pid_) exited_ = true;
        return exited_;
    }

    std::filesystem::path log_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
};

}  // namespace program_test
