// The game started with a window, as a player starts it: SDL's dummy video driver stands in for
// the display, and the dummy audio driver gives the mixer a device, so the sounds are loaded the
// way the real window loads them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/shell_fixture.h"
#include "game/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(WindowStart, SoundsThatAreFifosAreMissingAndTheGameGoesOn) {
    const fs::path dir = shell_test::freshDir();
    fs::copy(BVT_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
    // A sound loaded whole and the background stream, each a FIFO nobody writes to.
    for (const char* sound : {"tapsound.ogg", "rainsound.ogg"}) {
        fs::remove(dir / "assets" / sound);
        ASSERT_EQ(::mkfifo((dir / "assets" / sound).c_str(), 0644), 0) << sound;
    }
    {
        // With a window: no --headless.
        program_test::BackgroundGame game({"--assets", (dir / "assets").string(), "--data-dir", (dir / "data").string()},
                                          dir / "game.log");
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
