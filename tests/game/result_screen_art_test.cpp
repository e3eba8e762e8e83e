// The words of the result banners on the final win and loss screens, level 1 played with the
// mouse on the virtual clock: every pixel deep inside the words of the banner's picture, placed
// where the grown banner shows it, still shows the words' colour once the buttons and the stars
// have come, so the words are there and nothing stands on them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "app/shell_fixture.h"
#include "engine/alerts.h"
#include "engine/input_script.h"
#include "engine/screenshot_probe.h"
#include "level/level1.h"
#include "tools/picture_pixels.h"

namespace {

using shot_test::Colour;
using shot_test::Placed;
using shot_test::Probe;

constexpr double cx = 512, cy = 384;

// A new player's road into level 1.
constexpr const char* intoLevelOne =
    "at 3000 tap 512 410\n"   // Play, once it has dropped into place
    "at 3800 tap 62 174\n";   // the egg of level 1

struct ResultCase {
    const char* name;
    std::string shots;    // what the player does in the level
    const char* banner;   // the picture the result shows
    Colour words;         // the fill of its words, to a unit of rounding
    double menuX;         // where the buttons stand
    bool won;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

// Shots pulled forwards fly backwards out of the world: four of them lose.
std::string fourMisses() {
    std::string text;
    for (int shot = 0; shot < 4; ++shot)
        text += "at " + std::to_string(9000 + shot * 2500) + " drag 210 518 400 600 200\n";
    return text;
}

const ResultCase kCases[] = {
    {"Win", "at 9000 drag 210 518 150 500 300\n" "at 12800 tap 600 300\n", "youwin.png", {255, 209, 46},
     cx - 13, true},
    {"Loss", fourMisses(), "youlose.png", {242, 89, 77}, cx - 26, false},
};

class ResultScreenArt : public ::testing::TestWithParam<ResultCase> {
protected:
    shell_test::Game g;
    int64_t runMs = 0;  // run time, as the headless runner counts it
    int64_t frames = 0;

    // Plays `script` until the result screen opens, at most until `limitMs`.
    bool playUntilResult(const std::string& script, int64_t limitMs) {
        auto parsed = eng::parseScript(script);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
        eng::ScriptPlayer player(parsed.events);
        while (runMs < limitMs && !resultShown()) {
            player.feed(*g.rt, runMs);
            frame();
        }
        return resultShown();
    }
    void runFor(int64_t ms) {
        for (const int64_t until = runMs + ms; runMs < until;) frame();
    }
    bool resultShown() {
        auto* level = dynamic_cast<level::Level1*>(g.rt->scenes().current());
        return level && level->resultShown;
    }

private:
    void frame() {
        g.rt->runFrame();
        runMs = ++frames * 1000 / 60;
    }
};

TEST_P(ResultScreenArt, NoButtonOrStarStandsOnTheBannersWords) {
    const ResultCase& c = GetParam();
    g.app->start();
    ASSERT_TRUE(playUntilResult(std::string(intoLevelOne) + c.shots, 30000));
    runFor(300);
    if (g.rt->alerts().isOpen()) g.rt->queueAlertAnswer(2);  // "Later" to the rate prompt
    runFor(4000);                                            // the buttons have faded in
    const std::filesystem::path file = shot_test::shotsDir(g.docs) / (std::string("result_words_") + c.name + ".png");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(g.rt->screenshot(file));
    const shot_test::Screenshot shot(file);
    ASSERT_TRUE(shot.loaded()) << IMG_GetError();

    // The final layout is on the screen: the buttons' white icons and, on a win, the three stars.
    const Colour white{255, 255, 255}, starFill{255, 234, 127};
    auto button = [](double x) { return Placed{x, cy + 61, 150, 150, 100, 100}; };
    EXPECT_TRUE(shot.shows(button(c.menuX).probe("menu icon", 50, 50, white)));
    EXPECT_TRUE(shot.shows(button(c.menuX + 172).probe("restart icon", 50, 70, white)));
    if (c.won) {
        EXPECT_TRUE(shot.shows(button(c.menuX + 344).probe("next icon", 38, 50, white)));
        for (double x : {cx + 60, cx + 190, cx + 320})
            EXPECT_TRUE(shot.shows(Probe{"star", x, cy - 101, starFill}));
    }

    // The banner, 970 x 404, grown to x scale 1.1 and y scale 1 at (cx, cy + 5).
    const art_test::Picture banner(std::filesystem::path(BVT_ASSETS_DIR) / c.banner);
    ASSERT_TRUE(banner.loaded()) << IMG_GetError();
    ASSERT_EQ(banner.width(), 970);
    ASSERT_EQ(banner.height(), 404);
    const Placed shown{cx, cy + 5, 970 * 1.1, 404, 970, 404};
    // Deep inside a word: every pixel within this many of it is the words' fill, so the probe's
    // square and the scaling see the fill alone.
    constexpr int margin = 4;
    auto isFill = [&](int x, int y) {
        const art_test::Rgba p = banner.at(x, y);
        return p.a == 255 && std::abs(p.r - c.words.r) <= 1 && std::abs(p.g - c.words.g) <= 1 &&
               std::abs(p.b - c.words.b) <= 1;
    };
    auto deepInWord = [&](int x, int y) {
        for (int dy = -margin; dy <= margin; ++dy)
            for (int dx = -margin; dx <= margin; ++dx)
                if (!isFill(x + dx, y + dy)) return false;
        return true;
    };
    int inWords = 0, covered = 0;
    for (int y = margin; y < banner.height() - margin; ++y) {
        for (int x = margin; x < banner.width() - margin; ++x) {
            if (!deepInWord(x, y)) continue;
            ++inWords;
            const auto seen = shot.shows(shown.probe("word", x + 0.5, y + 0.5, c.words));
            if (!seen && ++covered <= 3) ADD_FAILURE() << "banner pixel (" << x << ", " << y << "): " << seen.message();
        }
    }
    EXPECT_GT(inWords, 3000) << "the banner's words are missing or thin";
    EXPECT_EQ(covered, 0) << "of " << inWords << " pixels inside the words";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ResultScreenArt, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
