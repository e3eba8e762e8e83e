// The game started with a window, as a player starts it: SDL's dummy video driver stands in for
// the display, and the dummy audio driver gives the mixer a device, so the sounds are loaded the
// way the real window loads them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/shell_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The game running with a window, its standard output and error going to `log`. A game still
// running when this goes is killed.
class WindowedGame {
public:
    WindowedGame(const fs::path& assets, const fs::path& data, const fs::path& log) : log_(log) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        const std::string game = BVT_GAME_BINARY, assetsDir = assets.string(), dataDir = data.string();
        std::vector<char*> argv = {const_cast<char*>(game.c_str()), const_cast<char*>("--assets"),
                                   const_cast<char*>(assetsDir.c_str()), const_cast<char*>("--data-dir"),
                                   const_cast<char*>(dataDir.c_str()), nullptr};
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) env.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, game.c_str(), &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~WindowedGame() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    bool started() const { return pid_ > 0; }
    std::string printed() const { return shell_test::readFile(log_).value_or(""); }

    // Whether the game printed `part` within `limit` while running.
    bool printsWithin(const std::string& part, std::chrono::seconds limit) {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (printed().find(part) != std::string::npos) return true;
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
                exited_ = true;
                return printed().find(part) != std::string::npos;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Asks the game to close as the window manager would (SDL turns the signal into a quit) and
    // returns its exit code, or -1 when it did not end within `limit` or was killed.
    int close(std::chrono::seconds limit) {
        if (!exited_) ::kill(pid_, SIGTERM);
        for (auto end = std::chrono::steady_clock::now() + limit; !exited_ && std::chrono::steady_clock::now() < end;) {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
            else std::this_thread::sleep_for(50ms);
        }
        return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
};

TEST(WindowStart, SoundsThatAreFifosAreMissingAndTheGameGoesOn) {
    const fs::path dir = shell_test::freshDir();
    fs::copy(BVT_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    // A sound loaded whole and the background stream, each a FIFO nobody writes to.
    for (const char* sound : {"tapsound.ogg", "rainsound.ogg"}) {
        fs::remove(dir / "assets" / sound);
        ASSERT_EQ(::mkfifo((dir / "assets" / sound).c_str(), 0644), 0) << sound;
    }
    {
        WindowedGame game(dir / "assets", dir / "data", dir / "game.log");
        ASSERT_TRUE(game.started());
        // The title screen shows its advert once it is built, after every sound is loaded.
        EXPECT_TRUE(game.printsWithin("showAd", 30s)) << "no title screen within 30 s:\n" << game.printed();
        EXPECT_EQ(game.close(30s), 0) << game.printed();
        const std::string out = game.printed();
        for (const char* sound : {"tapsound.ogg", "rainsound.ogg"})
            EXPECT_NE(out.find(std::string("WARNING: cannot load sound\t") + sound + "\n"), std::string::npos)
                << sound << " in:\n" << out;
        // Every other sound is a regular file and loads as before.
        std::size_t missing = 0;
        for (std::size_t at = out.find("cannot load sound"); at != std::string::npos; at = out.find("cannot load sound", at + 1))
            ++missing;
        EXPECT_EQ(missing, 2u) << out;
    }
    fs::remove_all(dir);
}

}  // namespace
