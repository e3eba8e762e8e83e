// The headless runner's input scripts: parsing and what each line queues, frame by frame.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/command_line.h"
#include "engine/input_script.h"
#include "runtime_fixture.h"

namespace {

using namespace std::string_literals;

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        std::string text;
        // Only the start of the message is compared, so its wording after the line number is free
        // to change.
        const char* error;  // prefix, or "" for valid
    };
    const std::string lastMs = std::to_string(eng::maxRunMs);
    // Texts with a NUL use the s suffix, which keeps the literal's full length; a conversion from
    // const char* would stop at the NUL and lose what the row is about.
    const Case cases[] = {
        {"# nothing\n\nat 10 tap 1 2  # comment\n", ""},
        {"at 0 drag 1 2 3 4 100\nat 5 key back down\nat 6 system exit\nat 7 alert 1\nat 8 screenshot a.png\n", ""},
        {"at x tap 1 2\n", "line 1"},
        {"at 10 tap 1 2\nat 20 touch sideways 1 2\n", "line 2"},
        {"at 10 key back pressed\n", "line 1"},
        {"at 10 explode\n", "line 1"},
        {"tap 1 2\n", "line 1"},
        // Times and durations within any run's reach, so a drag's end cannot overflow.
        {"at 9223372036854775807 tap 1 2\n", "line 1"},
        {"at 10 drag 1 2 3 4 9223372036854775807\n", "line 1"},
        {"at 10 drag 1 2 3 4 -1\n", "line 1"},
        // Coordinates are finite and within a million units of the origin.
        {"at 10 tap 1000000 -1000000\nat 20 drag -1000000 0 0 1000000 5\n", ""},
        {"at 10 tap 1e37 5\n", "line 1"},
        {"at 10 tap 5 -1000001\n", "line 1"},
        {"at 10 touch began inf 5\n", "line 1"},
        {"at 10 touch ended 5 nan\n", "line 1"},
        {"at 10 tap 1 2\nat 20 drag 0 0 1e300 0 100\n", "line 2"},
        {"at " + lastMs + " drag 1 2 3 4 " + lastMs + "\n", ""},
        {"at " + std::to_string(eng::maxRunMs + 1) + " tap 1 2\n", "line 1"},
        // Nothing may follow an event but a comment; line ends of another system are no words.
        {"at 10 tap 1 2\r\nat 20 key back down # done\r\n", ""},
        {"at 10 tap 1 2\nat 100 tap 1 1 extra\n", "line 2"},
        {"at 10 drag 1 2 3 4 100 5\n", "line 1"},
        {"at 10 key back down now\n", "line 1"},
        {"at 10 screenshot my shot.png\n", "line 1"},
        {"at 10 system exit please\n", "line 1"},
        // A NUL is no text, at the end of a line, inside a word or in a comment.
        {"at 10 tap 1 2\nat 100 tap 1 1\0\n"s, "line 2"},
        {"at 10 screenshot a.png\0b\n"s, "line 1"},
        {"at 10 tap 1 2 # \0\n"s, "line 1"},
    };
    for (const Case& c : cases) {
        eng::ParsedScript p = eng::parseScript(c.text);
        EXPECT_EQ(p.error.substr(0, std::string(c.error).size()), c.error) << c.text;
        // An empty prefix matches any message, so a valid script needs this separate check that
        // there was no error.
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(p.error.empty()) << p.error;
        }
    }
}

TEST(InputScript, TapsAndDragsBecomeTouchesOverFrames) {
    enginetest::RuntimeFixture f;
    std::vector<std::string> seen;
    f.rt.addStageTouchListener([&](const eng::TouchEvent& e) {
        seen.push_back(std::string(eng::phaseName(e.phase)) + " " + std::to_string(int(e.x)));
        return false;
    });
    auto parsed = eng::parseScript("at 0 tap 10 20\nat 50 drag 100 0 160 0 50\n");
    ASSERT_TRUE(parsed.error.empty());
    eng::ScriptPlayer player(parsed.events);
    for (int64_t i = 0; i < 8; ++i) {
        // Feeding comes before the frame, so that touches due by now are delivered in it. Integer
        // division gives the times 0, 16, 33, 50, 66, 83, 100 and 116 ms.
        player.feed(f.rt, i * 1000 / 60);
        f.rt.runFrame();
    }
    // The drag covers 60 units in 50 ms from time 50. At 66 ms it is at 100 + 60 * 16 / 50 =
    // 119.2, at 83 ms at 139.6, and at 100 ms at its end; the listener cuts off the fractions.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 10", "ended 10", "began 100", "moved 119", "moved 139",
                                              "moved 160", "ended 160"}));
    EXPECT_TRUE(player.finished());
}

TEST(CommandLine, ReadsTheRunnerOptions) {
    const char* argv[] = {"bvt", "--headless", "--frames", "120", "--screenshot", "500:/tmp/a.png",
                          "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--seed", "7"};
    // The count includes the program name and must match the array above.
    eng::CommandLine cl = eng::parseCommandLine(12, argv);
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.frames, 120);
    ASSERT_EQ(cl.screenshots.size(), 1u);
    EXPECT_EQ(cl.screenshots[0].first, 500);
    EXPECT_EQ(cl.seed, 7u);
}

TEST(CommandLine, RefusesValuesOutsideTheirRange) {
    const std::string lastFrames = std::to_string(eng::maxFrames), lastMs = std::to_string(eng::maxRunMs);
    // Each numeric limit appears twice, once as the last value accepted and once with 1 added,
    // which must be refused.
    const struct {
        std::string option, value;
        bool refused;
    } cases[] = {
        {"--frames", "many", true},
        {"--frames", "-1", true},
        {"--frames", lastFrames, false},
        {"--frames", std::to_string(eng::maxFrames + 1), true},
        {"--screenshot", "nocolon", true},
        {"--screenshot", "-5:a.png", true},
        {"--screenshot", lastMs + ":a.png", false},
        {"--screenshot", std::to_string(eng::maxRunMs + 1) + ":a.png", true},
        {"--data-dir", "", true},
        {"--data-dir", "d", false},
    };
    for (const auto& c : cases) {
        const char* argv[] = {"bvt", c.option.c_str(), c.value.c_str()};
        EXPECT_EQ(!eng::parseCommandLine(3, argv).error.empty(), c.refused) << c.option << " " << c.value;
    }
}

// Sets (or, for nothing, unsets) environment variables for one scope.
class ScopedEnvironment {
public:
    void set(const char* name, const std::optional<std::string>& value) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv gave. Nothing is stored for a variable that was unset, so that it is not
        // restored as an empty one.
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        // Goes backwards so that a name set twice ends with its first value: from a, set to b and
        // then c, the saved values are a and b, and a is restored last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first, it->second->c_str(), 1);
            else ::unsetenv(it->first);
        }
    }

private:
    // Names are kept as bare pointers, so they must outlive this object; string literals do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DefaultDocumentsDir, FollowsXdgThenHomeThenThePasswordEntry) {
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr) << "the tests run as a user with a password entry";
    // Copied into a path right away, because getpwuid returns shared storage that a later call may
    // overwrite.
    const std::filesystem::path own = std::filesystem::path(entry->pw_dir) / ".local/share/brakel/brakel-vs-tovin";
    // Unset and empty are separate cases here, yet both must fall through to the next source, as
    // must a relative path.
    const struct {
        std::optional<std::string> xdg, home;
        std::filesystem::path expected;
    } cases[] = {
        {"/x/data", "/h", "/x/data/brakel/brakel-vs-tovin"},
        {std::nullopt, "/h", "/h/.local/share/brakel/brakel-vs-tovin"},
        {"", "/h", "/h/.local/share/brakel/brakel-vs-tovin"},
        {"relative/data", "/h", "/h/.local/share/brakel/brakel-vs-tovin"},
        {std::nullopt, std::nullopt, own},
        {"", "", own},
        {std::nullopt, "relative", own},
    };
    for (const auto& c : cases) {
        // Lives for one row only, so the real environment is back before the next row starts, even
        // if the expectation fails.
        ScopedEnvironment env;
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(eng::defaultDocumentsDir(), c.expected) << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

}  // namespace
