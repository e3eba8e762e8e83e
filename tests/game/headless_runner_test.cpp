// The game program run headless, as CI and a player with a script would run it.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/input_script.h"

#include "app/shell_fixture.h"
#include "game/program_fixture.h"

namespace {

namespace fs = std::filesystem;

using program_test::GameRun;
using program_test::runGame;

// The two runs share the seed, the script and the screenshot paths but save into separate folders,
// so the second does not start from the progress the first one saved. With a shared folder the
// outputs could differ for that reason alone.
TEST(HeadlessRunner, PlaysAScriptTheSameWayTwiceAndWritesScreenshots) {
    fs::path dir = shell_test::freshDir();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game opens it.
    std::ofstream(dir / "win.txt") << "at 3000 tap 512 410\n"
                                      "at 3800 tap 62 174\n"
                                      "at 9000 drag 210 518 150 500 300\n"
                                      "at 12800 tap 600 300\n"
                                      "at 14000 screenshot " << (dir / "result.png").string() << "\n";
    // At 60 frames a second, frame 840 falls at 14000 ms and the last of the 900 at 14983 ms, so
    // the script's final screenshot is still due within the run.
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
        // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of 1.
        // The buffer starts zeroed, so a missing or empty file fails the comparison instead of
        // comparing stray memory.
        char sig[8] = {};
        png.read(sig, 8);
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << shot;
    }
    EXPECT_TRUE(fs::exists(dir / "a" / "player"));
    EXPECT_TRUE(fs::exists(dir / "a" / "level1.data"));
    fs::remove_all(dir);
}

// ---- bad scripts, bad command lines and screenshots that cannot be written ----

struct RunCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    // The command line for a run in the fresh folder `dir` (which holds "data/"), after laying out
    // what it needs.
    std::function<std::string(const fs::path& dir)> args;
    // In the rows below, 2 means the command line itself was refused, 1 that a script or a
    // screenshot failed, and 0 that the run ended well.
    int exitCode;
    std::string out;  // part of what the run prints
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. Without it, a failing row would be printed as the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Images and temporaries anywhere under `dir`, one name a line: what a failed screenshot must
// not leave.
std::string leftovers(const fs::path& dir) {
    std::string found;
    std::error_code ec;
    // Both the constructor and increment take the error code because the plain forms throw. After
    // an error the loop ends and the names found so far are returned.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The first test also matches temporaries of interrupted saves, such as "player.tmp-12-0"
        // under "data", not only those of screenshots.
        if (name.find(".tmp-") != std::string::npos || it->path().extension() == ".png") found += name + "\n";
    }
    return found;
}

// A headless run of 100 frames on `dir`/data with `script` as its script.
std::string withScript(const fs::path& dir, const std::string& script) {
    // The script is on disk before the arguments are returned, so the caller can start the game at
    // once. A hundred frames end at 99 * 1000 / 60 = 1650 ms: a line at 100 ms is reached, one at
    // 5000 ms is not.
    shell_test::writeFile(dir / "script", script);
    return "--headless --frames 100 --data-dir " + (dir / "data").string() + " --script " + (dir / "script").string();
}

// Passes the path on untouched and creates nothing, so a row can name a missing file, a device, a
// folder or a FIFO.
std::string withScriptFile(const fs::path& dir, const fs::path& script) {
    return "--headless --frames 100 --data-dir " + (dir / "data").string() + " --script " + script.string();
}

// The screenshot is due at 100 ms, which is frame 6 of the 30, so the run does reach the attempt
// to write it.
std::string withScreenshot(const fs::path& dir, const std::string& file) {
    return "--headless --frames 30 --data-dir " + (dir / "data").string() + " --screenshot 100:" + file;
}

// The lambdas run only inside the test, each in its own row's fresh folder. In the row with the
// NUL, the length 29 is needed: 27 visible characters, the NUL and the newline. Without it the
// string would stop before the NUL. In the overflowing drag, 10 plus the largest 64-bit value no
// longer fits.
const RunCase runCases[] = {
    {"script_line_of_no_known_kind", [](const fs::path& d) { return withScript(d, "at 10 jump 1 2\n"); }, 1,
     "bad script\tline 1"},
    {"script_drag_that_overflows_its_end",
     [](const fs::path& d) { return withScript(d, "at 10 tap 5 5\nat 10 drag 210 518 150 500 9223372036854775807\n"); }, 1,
     "bad script\tline 2"},
    {"script_release_far_beyond_any_screen",
     [](const fs::path& d) { return withScript(d, "at 10 drag 210 518 1e37 -1e37 300\n"); }, 1, "bad script\tline 1"},
    {"script_line_with_a_word_left_over",
     [](const fs::path& d) { return withScript(d, "at 10 tap 5 5\nat 100 tap 1 1 extra\n"); }, 1, "bad script\tline 2"},
    {"script_line_ending_in_a_nul",
     [](const fs::path& d) { return withScript(d, std::string("at 100 screenshot /dev/null\0\n", 29)); }, 1,
     "bad script\tline 1"},
    {"script_exit_line_ends_the_run_well",
     [](const fs::path& d) { return withScript(d, "at 100 system exit\n") + " --frames 100000"; }, 0, ""},
    {"script_that_is_missing", [](const fs::path& d) { return withScriptFile(d, d / "none"); }, 1,
     "cannot read script"},
    {"script_that_never_ends", [](const fs::path& d) { return withScriptFile(d, "/dev/zero"); }, 1,
     "cannot read script\t/dev/zero\tnot a regular file"},
    {"script_that_is_a_folder", [](const fs::path& d) { return withScriptFile(d, d); }, 1,
     "\tnot a regular file"},
    {"script_that_is_a_fifo",
     [](const fs::path& d) {
         ::mkfifo((d / "fifo").c_str(), 0644);
         // Nobody opens the writing end, so an ordinary blocking open for reading would wait
         // forever. The refusal has to come without such a wait.
         return withScriptFile(d, d / "fifo");
     },
     1, "\tnot a regular file"},
    {"script_over_16_MiB",
     [](const fs::path& d) { return withScript(d, std::string(eng::maxScriptBytes + 1, '#')); }, 1,
     "\tlarger than 16777216 bytes"},
    {"frames_that_are_no_number", [](const fs::path&) { return std::string("--headless --frames lots"); }, 2, "usage"},
    {"frames_beyond_any_run",
     [](const fs::path&) { return std::string("--headless --frames 9223372036854775807"); }, 2, "bad --frames"},
    {"screenshot_time_before_the_start",
     [](const fs::path& d) { return "--headless --frames 30 --data-dir " + (d / "data").string() + " --screenshot -5:x.png"; },
     2, "bad --screenshot"},
    {"data_dir_with_an_empty_name", [](const fs::path&) { return std::string("--headless --frames 1 --data-dir ''"); }, 2,
     "bad --data-dir"},
    {"screenshot_onto_a_full_device", [](const fs::path& d) { return withScreenshot(d, "/dev/full"); }, 1,
     "cannot write screenshot\t/dev/full"},
    {"screenshot_into_a_folder_that_cannot_be_written",
     [](const fs::path& d) { return withScreenshot(d, "/proc/bvt-shot.png"); }, 1,
     "cannot write screenshot\t/proc/bvt-shot.png"},
    {"screenshot_into_a_folder_that_is_a_file",
     [](const fs::path& d) {
         shell_test::writeFile(d / "file", "x");
         return withScreenshot(d, (d / "file" / "shot.png").string());
     },
     1, "cannot write screenshot"},
    {"screenshot_into_a_device_that_takes_it", [](const fs::path& d) { return withScreenshot(d, "/dev/null"); }, 0, ""},
    // Thirty frames run from 0 to 483 ms: a screenshot due later is never taken, and the run says so.
    {"screenshot_at_the_last_frame",
     [](const fs::path& d) { return withScreenshot(d, "/dev/null") + " --screenshot 483:/dev/null"; }, 0, ""},
    {"screenshot_option_after_the_last_frame",
     [](const fs::path& d) { return withScreenshot(d, "/dev/null") + " --screenshot 484:late.png"; }, 1,
     "screenshot not taken, the run ended before it\tlate.png\n"},
    {"screenshot_line_after_the_last_frame",
     [](const fs::path& d) { return withScript(d, "at 5000 screenshot late.png\n"); }, 1,
     "screenshot not taken, the run ended before it\tlate.png\n"},
    {"screenshots_after_an_exit_line",
     [](const fs::path& d) {
         // The exit at 100 ms comes before both screenshots. The expected text is one string over
         // two lines, so the messages must follow each other directly and in this order.
         return withScript(d, "at 100 system exit\nat 150 screenshot first.png\n") + " --screenshot 200:second.png";
     },
     1,
     "screenshot not taken, the run ended before it\tfirst.png\n"
     "screenshot not taken, the run ended before it\tsecond.png\n"},
};

class BadRun : public testing::TestWithParam<RunCase> {};

TEST_P(BadRun, IsRefusedWithItsMessageAndExitCode) {
    const RunCase& c = GetParam();
    const fs::path dir = shell_test::freshDir();
    // Calling args also lays out the row's files, so it needs the fresh folder to exist first.
    const GameRun run = runGame(c.args(dir));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << "no \"" << c.out << "\" in:\n" << run.out;
    // Has to look before the folder is removed. The checks are EXPECT, not ASSERT, so a failing
    // row still reaches the removal.
    EXPECT_EQ(leftovers(dir), "") << "a partial file was left";
    fs::remove_all(dir);
}

// The generator puts the row's name in place of an index, as in
// Rows/BadRun.IsRefusedWithItsMessageAndExitCode/script_over_16_MiB, so a single row can be
// filtered by name.
INSTANTIATE_TEST_SUITE_P(Rows, BadRun, testing::ValuesIn(runCases),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// ---- asking for the usage ----

// The game run with `args` (shell words): its exit code, its standard output alone, and its
// standard error, kept in `errorFile`.
GameRun runGameApart(const std::string& args, const fs::path& errorFile, std::string& standardError) {
    GameRun run;
    // The pipe carries standard output only. The arguments pass through the shell, so ">/dev/full"
    // in a row redirects the output away from the pipe and run.out stays empty. BVT_GAME_BINARY
    // must expand to a string literal to join its neighbours, and timeout kills a run that hangs
    // for 60 seconds.
    FILE* pipe = popen(("timeout -s KILL 60 " BVT_GAME_BINARY " " + args + " 2>" + errorFile.string()).c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe)) run.out += buf;
    // pclose waits for the command to end, so the error file is complete when it is read below. A
    // shell ended by a signal has no exit status and gives -1, which no row expects.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    standardError = shell_test::readFile(errorFile).value_or("");
    return run;
}

TEST(CommandLineUsage, GoesToStandardOutputWhenAskedForAndToStandardErrorWithAMistake) {
    // Order on the command line matters: "-x --help" is still a mistake with exit code 2, while -h
    // after valid options prints the usage.
    const struct {
        const char* name;
        std::string args;
        int exitCode;
        bool usageOnStandardOutput;
        std::string standardError;  // part of it; empty: nothing at all
    } cases[] = {
        {"long", "--help", 0, true, ""},
        {"short", "-h", 0, true, ""},
        {"after_other_options", "--headless --frames 600 --data-dir DATA -h", 0, true, ""},
        {"onto_a_full_device", "--help >/dev/full", 1, false, ""},
        {"unknown_option", "--hlep", 2, false, "brakel-vs-tovin: unknown option --hlep\nusage: brakel-vs-tovin"},
        {"unknown_option_before_help", "-x --help", 2, false, "unknown option -x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = shell_test::freshDir();
        std::string args = c.args;
        // The fresh folder is not known when the table is built, so DATA stands in for its "data"
        // subfolder until here.
        if (auto at = args.find("DATA"); at != std::string::npos) args.replace(at, 4, (dir / "data").string());
        std::string err;
        const GameRun run = runGameApart(args, dir / "stderr", err);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << err;
        // rfind with position 0 can only match at the very start, so this checks a prefix: nothing
        // may be printed before the usage.
        if (c.usageOnStandardOutput) EXPECT_EQ(run.out.rfind("usage: brakel-vs-tovin", 0), 0u) << run.out;
        else EXPECT_EQ(run.out, "");
        if (c.standardError.empty()) EXPECT_EQ(err, "");
        else EXPECT_NE(err.find(c.standardError), std::string::npos) << err;
        // The data folder is never created here, so its absence shows that -h won over "--headless
        // --frames 600".
        EXPECT_FALSE(fs::exists(dir / "data")) << "the game ran";
        fs::remove_all(dir);
    }
}

TEST(HeadlessRunner, WithoutAnyHomeFolderAsksForADataFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user without a password entry";
    // A password entry could supply a home folder even with HOME unset, and the run would then not
    // show the case under test.
    ASSERT_EQ(::getpwuid(program_test::unprivilegedUser), nullptr) << "that user must have no password entry";
    const GameRun run = program_test::runGameAs(program_test::unprivilegedUser, "--headless --frames 1",
                                                "env -u HOME -u XDG_DATA_HOME");
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("--data-dir DIR"), std::string::npos) << run.out;
}

}  // namespace
