// The headless runner's input scripts: parsing and what each line queues, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_line.h"
#include "engine/input_script.h"
#include "runtime_fixture.h"

namespace {

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;  // prefix, or "" for valid
    };
    const Case cases[] = {
        {"# nothing\n\nat 10 tap 1 2  # comment\n", ""},
        {"at 0 drag 1 2 3 4 100\nat 5 key back down\nat 6 system exit\nat 7 alert 1\nat 8 screenshot a.png\n", ""},
        {"at x tap 1 2\n", "line 1"},
        {"at 10 tap 1 2\nat 20 touch sideways 1 2\n", "line 2"},
        {"at 10 key back pressed\n", "line 1"},
        {"at 10 explode\n", "line 1"},
        {"tap 1 2\n", "line 1"},
    };
    for (const Case& c : cases) {
        eng::ParsedScript p = eng::parseScript(c.text);
        EXPECT_EQ(p.error.substr(0, std::string(c.error).size()), c.error) << c.text;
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
        player.feed(f.rt, i * 1000 / 60);
        f.rt.runFrame();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"began 10", "ended 10", "began 100", "moved 119", "moved 139",
                                              "moved 160", "ended 160"}));
    EXPECT_TRUE(player.finished());
}

TEST(CommandLine, ReadsTheRunnerOptions) {
    const char* argv[] = {"bvt", "--headless", "--frames", "120", "--screenshot", "500:/tmp/a.png",
                          "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--seed", "7"};
    eng::CommandLine cl = eng::parseCommandLine(12, argv);
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.frames, 120);
    ASSERT_EQ(cl.screenshots.size(), 1u);
    EXPECT_EQ(cl.screenshots[0].first, 500);
    EXPECT_EQ(cl.seed, 7u);
    const char* bad[] = {"bvt", "--frames", "many"};
    EXPECT_FALSE(eng::parseCommandLine(3, bad).error.empty());
    const char* shot[] = {"bvt", "--screenshot", "nocolon"};
    EXPECT_FALSE(eng::parseCommandLine(3, shot).error.empty());
}

}  // namespace
