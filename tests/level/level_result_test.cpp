// The result screen: stars and fanfares by the final score, the profile on a win, the best-score
// file, the rate prompt, the layout and the buttons.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/player_profile.h"
#include "classes/ParticleZindle.h"
#include "engine/alerts.h"
#include "engine/documents.h"
#include "engine/platform_services.h"
#include "engine/screenshot_probe.h"
#include "level_fixture.h"

namespace leveltest {
namespace {

using level::Level1;

// Opens the result screen on an armed level with a chosen score and number of moves left, then
// checks the stars, sounds, saved profile, best-score file, rate prompt, layout and buttons.
// ResultTest::open does the common steps and notes the time, so the moments in the tests are
// offsets from opened. Tests that must plant a file or a best score between entering and opening
// do those steps by hand. Some tests leave and open again within one run, and the profile carries
// over between the two.
constexpr int plainLevel = 2;  // "story2": atMost rate prompt, restart 2, next 3
// Centre of the 1024 x 768 content area; expected positions below are written as offsets from it.
constexpr double cx = 512, cy = 384;

class ResultTest : public LevelTest {
public:
    // Asks for the current level at each call, because open replaces the level and a stored
    // reference would outlive its object.
    Level1& l() { return lvl(); }
    // Enters the level, stills the world and opens the result with the given final state.
    void open(const std::string& outcome, int64_t score, int movesLeft = 0, int levelNumber = plainLevel) {
        // Entering comes first because it builds a new level with its score at zero. Physics is
        // paused next, so that no collision can alter the planted state. The sound record is
        // cleared after entering, so counts cover just the result screen, and the time is noted
        // immediately before openResult.
        enterLevelArmed(levelNumber);
        rt.physics().pause();
        l().levelScore = score;
        l().movesLeft = movesLeft;
        rt.audio().clearRecord();
        opened = rt.now();
        l().openResult(outcome);
    }
    std::size_t starParticles(const std::string& file) {
        std::size_t n = 0;
        // Images 14 wide count as particles. An image of the same file with another width is left
        // out.
        for (const auto& img : findImages(l().hudGroup, file)) n += img->imageWidth() == 14 ? 1 : 0;
        return n;
    }
    std::string bestScoreFile() { return rt.documents().readText("level1.data").value_or("<none>"); }
    int64_t opened = 0;
};

// Stars and fanfares are listed separately because they are computed from different scores: 230000
// with one move left ends at 250000 and earns two stars, but has one fanfare, since 230000 is
// below the second threshold.
struct StarCase {
    int64_t score;  // before the bonus
    int movesLeft;
    int stars;
    int fanfares;  // plays of the fanfare "special2Appear.ogg"
};

void PrintTo(const StarCase& c, std::ostream* os) { *os << c.score << " with " << c.movesLeft << " moves left"; }

class StarTest : public ResultTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarTest, StarsGoByTheFinalScoreAndFanfaresByTheScoreBeforeTheBonus) {
    const StarCase& c = GetParam();
    open("yes", c.score, c.movesLeft);
    // A move left is worth 20000, and the bonus is in levelScore as soon as openResult returns,
    // before any frame runs.
    EXPECT_EQ(l().levelScore, c.score + 20000 * c.movesLeft);
    EXPECT_EQ(playsOf("TimeToScore.ogg"), 1u);
    // Runs past the last fanfare at 2500 ms and past the stars' flights, so both the counts and
    // the final positions are settled.
    runUntil(opened + 3000);
    EXPECT_EQ(playsOf("special2Appear.ogg"), static_cast<std::size_t>(c.fanfares));
    const int64_t expectedAt[] = {0, 1500, 2500};
    int fanfare = 0;
    for (const auto& p : plays()) {
        if (p.file != "special2Appear.ogg") continue;
        // Sounds start on frames and not at exact milliseconds, so a start may differ from its
        // planned time by up to 17 ms.
        EXPECT_NEAR(static_cast<double>(p.atMs - opened), static_cast<double>(expectedAt[fanfare]), 17) << fanfare;
        ++fanfare;
    }

    const std::shared_ptr<eng::Image> stars[] = {l().star, l().star2, l().star3};
    const double emitterX[] = {cx + 60, cx + 190, cx + 320};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        // All three stars are created whatever the score is. Those not reached stay transparent
        // and large at the centre.
        ASSERT_TRUE(stars[i]);
        const bool reached = i < c.stars;
        EXPECT_DOUBLE_EQ(stars[i]->alpha(), reached ? 1 : 0);
        EXPECT_DOUBLE_EQ(stars[i]->x(), reached ? emitterX[i] : cx);
        EXPECT_DOUBLE_EQ(stars[i]->y(), reached ? cy - 105 : cy);
        EXPECT_DOUBLE_EQ(stars[i]->xScale(), reached ? 0.8 : 3.5);
    }
    if (c.stars > 0) {
        // Every burst draws the last "starPt" defined.
        const std::string last = "image/s" + std::to_string(c.stars) + ".png";
        const auto type = app->particleEngine->getParticleType("starPt");
        ASSERT_TRUE(type && type->prop);
        EXPECT_EQ(type->prop->imagePath, particles::FileList{last});
        // The ordinary fade delay; level 1 uses a much longer one.
        EXPECT_EQ(type->prop->fadeOutDelay, 350);
    }
}

// The thresholds are 150000, 250000 and 310000, tried one point below and exactly on the value.
// 149999 earns no star but still one fanfare, so a win is not silent. In the last case 130000 +
// 20000 just reaches the first star.
INSTANTIATE_TEST_SUITE_P(Thresholds, StarTest,
                         ::testing::Values(StarCase{149999, 0, 0, 1}, StarCase{150000, 0, 1, 1},
                                           StarCase{249999, 0, 1, 1}, StarCase{250000, 0, 2, 2},
                                           StarCase{309999, 0, 2, 2}, StarCase{310000, 0, 3, 3},
                                           StarCase{230000, 1, 2, 1}, StarCase{130000, 1, 1, 1}));

TEST_F(ResultTest, StarBurstsComeAtTheEndOfEachFlight) {
    // A score above 310000, so that all three flights and bursts take place.
    open("yes", 400000);
    const char* emitters[] = {"pointLoopEm", "pointNoopEm", "pointSoopEm"};
    for (const char* name : emitters) {
        // The emitters already exist when openResult returns, before any star has landed.
        auto e = app->particleEngine->getEmitter(name);
        ASSERT_TRUE(e) << name;
        // The emitter refers to its group weakly, so it does not keep the HUD alive; lock gives
        // the group while it exists.
        EXPECT_EQ(e->group.lock(), l().hudGroup);
        EXPECT_EQ(e->y, cy - 105);
    }
    // Each flight's end brings particles that were not there before.
    std::set<eng::NodePtr> seen;
    auto newParticles = [&] {
        bool fresh = false;
        // The insert stands on the left of || so that it runs for each image found; the other way
        // round, the first new particle would stop the rest from being remembered. Holding the
        // pointers also keeps a later particle from reusing a known address.
        for (const auto& img : findImages(l().hudGroup, "image/s3.png")) fresh = seen.insert(img).second || fresh;
        return fresh;
    };
    // The times must be tried in rising order, as the clock just runs forward and seen grows from
    // one burst to the next.
    for (int64_t at : {1000, 1700, 2500}) EXPECT_TRUE(happensAt(*this, opened + at, newParticles)) << at;
    // The particle type is redefined for each star reached before the first burst, so even the
    // first star's burst uses the third picture.
    EXPECT_EQ(starParticles("image/s1.png") + starParticles("image/s2.png"), 0u);
}

TEST_F(ResultTest, Story1StarParticlesFadeLate) {
    open("yes", 150000, 0, 1);
    const auto type = app->particleEngine->getParticleType("starPt");
    ASSERT_TRUE(type && type->prop);
    EXPECT_EQ(type->prop->fadeOutDelay, 6500);
    EXPECT_FALSE(l().helpFinger);  // the tutorial finger went with the opening
}

struct ProfileCase {
    int64_t finalScore;
    int expectedCurrentLevel;
};

TEST_F(ResultTest, WinRecordsAndSavesThenMovesOnAtTheTargetScore) {
    // The target for this level is 100000 and reaching it is enough: 99999 stays on level 2 and
    // 100000 moves on to level 3.
    for (ProfileCase c : {ProfileCase{99999, plainLevel}, ProfileCase{100000, plainLevel + 1}}) {
        SCOPED_TRACE(c.finalScore);
        // 100999 is higher than both scores tried here, so the record must come through the win
        // unchanged.
        app->player.record(plainLevel)->highScore = 99999 + 1000;  // a better earlier win is kept
        open("yes", c.finalScore);
        const app::LevelRecord& record = *app->player.record(plainLevel);
        EXPECT_EQ(record.attempts, 1);
        EXPECT_EQ(record.highScore, 100999);
        EXPECT_EQ(app->player.currentLevel, c.expectedCurrentLevel);
        const auto saved = app->utils.loadTable("player");
        ASSERT_TRUE(saved);
        EXPECT_EQ((*saved)["currentLevel"], plainLevel);  // saved before the move
        // The saved array counts from zero, so level 2 is at index 1.
        EXPECT_EQ((*saved)["levels"][plainLevel - 1]["attempts"], 1);
        leaveScene();
        // Attempts add up over wins, so the count is set back for the second pass to expect 1
        // again.
        app->player.record(plainLevel)->attempts = 0;
    }
    // With the old record gone, the next win has to store its own score.
    app->player.record(plainLevel)->highScore = 0;
    open("yes", 123456);
    EXPECT_EQ(app->player.record(plainLevel)->highScore, 123456);
}

TEST_F(ResultTest, CountsAndScoresStopAtTheirLargestValue) {
    constexpr int64_t largest = INT64_MAX;
    // With attempts already at the limit, one more win must leave the number as it is and not wrap
    // to a negative one.
    app->player.record(plainLevel)->attempts = largest;
    open("yes", largest - 1, 2);  // the bonus of 40000 would overflow the score
    EXPECT_EQ(l().levelScore, largest);
    const app::LevelRecord& record = *app->player.record(plainLevel);
    EXPECT_EQ(record.attempts, largest);
    EXPECT_EQ(record.highScore, largest);
    const auto saved = app->utils.loadTable("player");
    ASSERT_TRUE(saved);
    // Reading the saved table back shows that the file keeps the full 64-bit value. A detour
    // through a double would lose the last digits.
    const auto profile = app::profileFromJson(*saved);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->record(plainLevel)->attempts, largest);
    EXPECT_EQ(profile->record(plainLevel)->highScore, largest);
    // The best-score file takes the clamped score, which is also the largest number its reader
    // accepts.
    EXPECT_EQ(bestScoreFile(), "9223372036854775807");
}

TEST_F(ResultTest, LossLeavesTheProfileAlone) {
    enterLevelArmed(plainLevel);
    // Taken after entering, so the comparison covers just what the result screen does to the saved
    // profile.
    const std::string before = rt.documents().readText("player").value_or("");
    // On a win this score would earn two stars and pass the target, so the absence of both shows
    // that the outcome decides and not the score.
    l().levelScore = 250000;
    l().openResult("no");
    runMs(3000);
    EXPECT_EQ(rt.documents().readText("player").value_or(""), before);
    EXPECT_EQ(app->player.record(plainLevel)->attempts, 0);
    EXPECT_EQ(app->player.record(plainLevel)->highScore, 0);
    EXPECT_EQ(app->player.currentLevel, plainLevel);
    EXPECT_EQ(playsOf("youlose.ogg"), 1u);
    EXPECT_EQ(playsOf("special2Appear.ogg"), 0u);
    EXPECT_DOUBLE_EQ(l().star->alpha(), 0);
}

// A planted score and best score, with the file and the text expected after the result opens.
struct BestCase {
    const char* outcome;
    int64_t score;
    int64_t best;
    std::string file;  // afterwards; "marker" when left alone
    std::string text;
};

void PrintTo(const BestCase& c, std::ostream* os) { *os << c.outcome << " " << c.score << " vs " << c.best; }

class BestScoreTest : public ResultTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScoreTest, RewrittenOnlyWhenBeaten) {
    const BestCase& c = GetParam();
    enterLevelArmed(plainLevel);
    rt.physics().pause();
    // The level writes digits, so this text can survive only if the file was not rewritten. It is
    // planted after entering, because the level's reader would keep it aside as no number.
    ASSERT_TRUE(rt.documents().writeText("level1.data", "marker"));
    // Set in memory, since the file was read on entering and no longer affects the running level.
    l().bestScore = c.best;
    l().levelScore = c.score;
    // No moves left means no bonus on a win, so the score compared is exactly the one planted.
    l().movesLeft = 0;
    l().openResult(c.outcome);
    EXPECT_EQ(bestScoreFile(), c.file);
    EXPECT_EQ(l().bestScore, std::max(c.score, c.best));
    ASSERT_TRUE(l().bestScoreText);
    EXPECT_EQ(l().bestScoreText->text(), "Best Score For This Level: " + c.text);
    // The left edge of the text is checked and not its x, so the margin of 15 holds for a number
    // of any length.
    EXPECT_DOUBLE_EQ(l().bestScoreText->contentBounds().xMin, 15);
    EXPECT_EQ(l().bestScoreText->y(), 738);
}

// A best score has to be beaten, not just equalled: 1000 against 1000 leaves the file alone. The
// outcome plays no part, as a lost game with 1234 against 1000 rewrites it too.
INSTANTIATE_TEST_SUITE_P(Outcomes, BestScoreTest,
                         ::testing::Values(BestCase{"no", 1234, 1000, "1234", "1,234"},
                                           BestCase{"no", 1000, 1000, "marker", "1,000"},
                                           BestCase{"no", 999, 1000, "marker", "1,000"},
                                           BestCase{"yes", 150000, 149999, "150000", "150,000"},
                                           BestCase{"yes", 150000, 150000, "marker", "150,000"}));

struct RateCase {
    int level;  // 2: atMost, 5: atLeast
    int64_t best;
    bool prompt;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << "level " << c.level << " best " << c.best; }

class RatePromptTest : public ResultTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatePromptTest, ShowsWhenTheStylesTestHolds) {
    const RateCase& c = GetParam();
    enterLevelArmed(c.level);
    rt.physics().pause();
    // With a score of 0 the planted best score stands, so the prompt's test sees exactly this
    // value.
    l().bestScore = c.best;
    l().levelScore = 0;
    l().openResult("no");
    // timesRun shows the rule's result even without the alert: 3 when the prompt came, 1 when it
    // did not.
    EXPECT_EQ(app->level.timesRun, c.prompt ? 3 : 1);
    EXPECT_EQ(rt.alerts().isOpen(), c.prompt);
    EXPECT_EQ(rt.console().count("Showing 'Rate Me' popup"), c.prompt ? 1u : 0u);
    if (c.prompt) {
        EXPECT_EQ(rt.alerts().title(), "Check out my other apps!");
        EXPECT_EQ(rt.alerts().buttons(), (std::vector<std::string>{"OK", "Later"}));
    }
}

// The limit of 1000 belongs to both rules, so a best score of exactly 1000 prompts on level 2 (at
// most) and on level 5 (at least). The values beside it separate the two.
INSTANTIATE_TEST_SUITE_P(Rule, RatePromptTest,
                         ::testing::Values(RateCase{2, 999, true}, RateCase{2, 1000, true}, RateCase{2, 1001, false},
                                           RateCase{5, 999, false}, RateCase{5, 1000, true},
                                           RateCase{5, 1001, true}));

TEST_F(ResultTest, RateAlertAnswers) {
    // Nothing scored leaves the best score at 0, which satisfies level 2's at-most rule and opens
    // the alert.
    open("no", 0);
    ASSERT_TRUE(rt.alerts().isOpen());
    // Answers count from 1 in the order of the buttons, so 1 is "OK" and 2 is "Later", whose
    // console line says "Cancel".
    rt.queueAlertAnswer(1);
    rt.runFrame();
    EXPECT_EQ(rt.console().count("OK Clicked"), 1u);
    EXPECT_EQ(rt.platform().openedURLs(), std::vector<std::string>{BVT_RATE_STORE_ADDRESS});
    leaveScene();
    open("no", 0);
    rt.queueAlertAnswer(2);
    rt.runFrame();
    EXPECT_EQ(rt.console().count("Cancel Clicked"), 1u);
    // Still the one address from the first answer: "Later" opens nothing.
    EXPECT_EQ(rt.platform().openedURLs().size(), 1u);
}

TEST_F(ResultTest, WinScreenLayoutAndStacking) {
    open("yes", 150000, 1);
    const auto& kids = l().hudGroup->children();
    // Children are drawn in list order, so this is the stacking from back to front: the overlay
    // lies beneath the banner and the stars above it.
    const eng::NodePtr expected[] = {l().resultOverlay, l().facebookButton, l().resultBanner, l().menuButton,
                                     l().restartButton, l().star,           l().star2,        l().star3,
                                     l().nextButton,    l().scoreText,      l().bestScoreText};
    ASSERT_GE(kids.size(), std::size(expected));
    // The HUD also holds nodes from play, so the comparison covers just the tail that the result
    // screen placed on top.
    const std::size_t first = kids.size() - std::size(expected);
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(kids[first + i], expected[i]) << i;

    EXPECT_EQ(l().resultBanner->file(), "youwin.png");
    EXPECT_DOUBLE_EQ(l().resultBanner->xScale(), 0.4);
    // The three buttons stand 172 apart, at x 499, 671 and 843 on a win. A loss shows two, and its
    // row starts at 486.
    EXPECT_EQ(l().menuButton->x(), cx - 13);
    EXPECT_EQ(l().restartButton->x(), cx - 13 + 172);
    EXPECT_EQ(l().nextButton->x(), cx - 13 + 344);
    EXPECT_EQ(l().menuButton->y(), cy + 61);
    EXPECT_TRUE(l().nextButton->isVisible());
    EXPECT_TRUE(l().facebookButton->isVisible());
    EXPECT_TRUE(l().facebookButton->isActive);
    EXPECT_FALSE(l().pauseButton->isVisible());
    EXPECT_FALSE(l().pauseButton->isActive);
    EXPECT_FALSE(l().isPlaying);
    EXPECT_TRUE(rt.physics().isPaused());

    // The score shows again after 1000 ms, as "Score: ..." with the bonus.
    EXPECT_FALSE(l().scoreText->isVisible());
    EXPECT_EQ(l().scoreText->text(), "Score: 170,000");
    EXPECT_EQ(l().scoreText->y(), 30);
    // Placed for scale 0.4 (right edge at 994), while the pop of the bonus still runs.
    const double scoreX = 1024 - 30 - l().scoreText->width() * 0.4 / 2;
    // Half of the scaled width is taken off 994: a text 300 wide would have its centre at 994 - 60
    // = 934.
    EXPECT_DOUBLE_EQ(l().scoreText->x(), scoreX);
    EXPECT_TRUE(happensAt(*this, opened + 1000, [&] { return l().scoreText->isVisible(); }));
    // The pop is not cancelled: it is shown at scale 0.5, at the x computed for 0.4.
    EXPECT_DOUBLE_EQ(l().scoreText->xScale(), 0.5);
    EXPECT_DOUBLE_EQ(l().scoreText->x(), scoreX);

    // At this moment the overlay, banner and Facebook button have arrived while the menu buttons
    // are still transparent. On a win those are complete by 3800 ms, after the stars.
    runUntil(opened + 1000);
    EXPECT_DOUBLE_EQ(l().facebookButton->y(), cy + 225);
    EXPECT_DOUBLE_EQ(l().resultOverlay->alpha(), 0.65);
    EXPECT_DOUBLE_EQ(l().resultBanner->xScale(), 1.1);
    EXPECT_DOUBLE_EQ(l().menuButton->alpha(), 0);
    runUntil(opened + 3800);
    EXPECT_DOUBLE_EQ(l().menuButton->alpha(), 1);
    EXPECT_DOUBLE_EQ(l().restartButton->alpha(), 1);
    EXPECT_DOUBLE_EQ(l().nextButton->alpha(), 1);
}

TEST_F(ResultTest, LossScreenShowsNoNextNoFacebookAndNoScore) {
    open("no", 2000);
    EXPECT_EQ(l().resultBanner->file(), "youlose.png");
    EXPECT_EQ(l().menuButton->x(), cx - 26);
    EXPECT_EQ(l().restartButton->x(), cx - 26 + 172);
    EXPECT_FALSE(l().nextButton->isVisible());
    EXPECT_FALSE(l().facebookButton->isVisible());
    EXPECT_FALSE(l().facebookButton->isActive);
    // On a loss the score text is gone and not just hidden, so code that runs after a loss must
    // not use the pointer.
    EXPECT_FALSE(l().scoreText);
    // Searches the HUD for a text that begins with the formatted score, so a leftover score from
    // play would be found even if no member points to it.
    EXPECT_TRUE(findNodes(l().hudGroup, [](const eng::DisplayObject& d) {
                    return d.kind() == eng::NodeKind::text &&
                           static_cast<const eng::Text&>(d).text().find("2,000") == 0;
                }).empty());
    for (const auto& p : plays()) {
        if (p.file == "youlose.ogg") {
            EXPECT_EQ(p.channel, 1);
        }
    }
    // A loss has no stars to wait for, so its buttons are complete at 1300 ms instead of 3800.
    runUntil(opened + 1300);
    EXPECT_DOUBLE_EQ(l().menuButton->alpha(), 1);
    EXPECT_DOUBLE_EQ(l().restartButton->alpha(), 1);
    // Later than the moment at which a win shows this button, to prove that it is not merely
    // delayed.
    runUntil(opened + 4000);
    EXPECT_DOUBLE_EQ(l().nextButton->alpha(), 0);
}

struct ButtonCase {
    const char* button;
    std::string scene;
    // Winning with 150000 has already moved the profile on to level 3. Menu and Next keep that,
    // while Restart has to set it back to 2.
    int currentLevel;
    std::size_t adverts;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.button; }

class ResultButtonTest : public ResultTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ResultButtonTest, TakesNoTouchWhileTransparentThenLeads) {
    const ButtonCase& c = GetParam();
    open("yes", 150000);  // the best score is then above 1000: no rate prompt in the way
    ASSERT_FALSE(rt.alerts().isOpen());
    const std::string name = c.button;
    const auto& button = name == "MenuButton" ? l().menuButton
                         : name == "RestartButton" ? l().restartButton
                                                   : l().nextButton;
    ASSERT_EQ(button->id(), name);
    const std::size_t advertsBefore = rt.platform().adShows().size();
    // Tapped right after opening, when the button's alpha is still 0. The scene must not change.
    tapNode(*this, *button);
    EXPECT_EQ(rt.scenes().currentName(), "level1");
    runUntil(opened + 3800);
    // Drops the fanfares, so the first sound on record is the one made by the tap.
    rt.audio().clearRecord();
    tapNode(*this, *button);
    EXPECT_EQ(rt.scenes().currentName(), c.scene);
    EXPECT_EQ(app->player.currentLevel, c.currentLevel);
    ASSERT_FALSE(plays().empty());
    EXPECT_EQ(plays().front().file, "tapsound.ogg");
    EXPECT_EQ(plays().front().channel, 1);
    // Compared as a difference, since adverts may have been shown earlier. It is an ASSERT because
    // back() below needs at least one entry.
    ASSERT_EQ(rt.platform().adShows().size() - advertsBefore, c.adverts);
    if (c.adverts) {
        const eng::AdShow& ad = rt.platform().adShows().back();
        EXPECT_EQ(ad.format, "interstitial");
        EXPECT_EQ(ad.x, cx);
        EXPECT_EQ(ad.y, cy);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, ResultButtonTest,
                         ::testing::Values(ButtonCase{"MenuButton", "loadmainmenu", plainLevel + 1, 0},
                                           ButtonCase{"RestartButton", "loadlevel1", plainLevel, 0},
                                           ButtonCase{"NextButton", "loadlevel1", plainLevel + 1, 1}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(ResultTest, FacebookButtonOnlyTaps) {
    open("yes", 150000);
    // The button slides in and has reached its place by 1000 ms, so the tap lands where it is
    // drawn.
    runUntil(opened + 1100);
    rt.audio().clearRecord();
    tapNode(*this, *l().facebookButton);
    EXPECT_EQ(rt.scenes().currentName(), "level1");
    EXPECT_EQ(playsOf("tapsound.ogg"), 1u);
}

// What the player sees of the result screen, in colours of the placeholder art. The banner's
// panel is its ribbon colour in a vertical gradient from 1.2 to 0.85 times it over the picture's
// 404 pixels; a quarter of the way down (pixel row 100) that is (243, 170, 34) for the win's
// orange (0.95, 0.6, 0.12) and (128, 128, 165) for the loss's grey (0.45, 0.45, 0.58). A big
// star, drawn at 0.8 times its 134 pixels, shows its radial gradient from (1, 0.97, 0.6) to
// (1, 0.7, 0.1) at 20 % of the way 4 units below its centre: (255, 234, 127). Outside the banner the black overlay at alpha 0.65 leaves 35 % of the day
// sky, (135, 188, 243) at y 200, and the margin beyond the overlay keeps it whole.
TEST_F(ResultTest, ScreenshotsShowTheBannerTheStarsAndTheOverlay) {
    using shot_test::Probe;
    // The 970 x 404 banner at (cx, cy + 5), grown to x scale 1.1 and y scale 1.
    const shot_test::Placed banner{cx, cy + 5, 970 * 1.1, 404, 970, 404};
    // At alpha 0.65 the sky keeps 35 %: 135, 188 and 243 become 47, 66 and 85. The negative x lies
    // in the margin left of the content area, which the overlay covers as far as -50 but not as
    // far as -150.
    const Probe overlay{"sky under the overlay", -50, 200, {47, 66, 85}};
    const Probe beyondOverlay{"sky beyond the overlay", -150, 200, {135, 188, 243}};
    const Probe thirdStar{"third star", cx + 320, cy - 101, {255, 234, 127}};
    const std::filesystem::path dir = shot_test::shotsDir(docs());

    // 300000 alone would give two stars. The bonus for one move lifts it to 320000, past the third
    // threshold, so the third star can be probed.
    open("yes", 300000, 1);
    runUntil(opened + 4000);
    ASSERT_TRUE(screenshot(dir / "result_win.png"));
    // Banner probes are given in picture pixels: (480, 100) lies 5 left of and 102 above the
    // picture's centre, which is content (506.5, 287) at x scale 1.1 and y scale 1.
    shot_test::expectShows(dir / "result_win.png",
                           {banner.probe("win banner", 480, 100, {243, 170, 34}), thirdStar,
                            {"first star", cx + 60, cy - 101, {255, 234, 127}}, overlay, beyondOverlay});

    leaveScene();
    open("no", 4500);
    // A loss is complete by 1300 ms. The pixel (776, 96) probed afterwards lies at about content
    // (832, 283), the very spot where the win's third star was probed.
    runUntil(opened + 1500);
    ASSERT_TRUE(screenshot(dir / "result_loss.png"));
    // No star: the banner shows where the third one would stand.
    shot_test::expectShows(dir / "result_loss.png",
                           {banner.probe("lose banner", 480, 100, {128, 128, 165}),
                            banner.probe("lose banner without stars", 776, 96, {128, 128, 165}), overlay,
                            beyondOverlay});
}

}  // namespace
}  // namespace leveltest

namespace leveltest {
namespace {

// The last style's Next leads to level 20, which has no style: it goes back to the menu.
TEST_F(ResultTest, NextAfterTheLastStyleLeadsBackToTheMenu) {
    open("yes", 150000, 0, 19);
    runUntil(opened + 3800);
    // Reaching level 19 has already changed scenes, so the test counts the changes made from here
    // on.
    const int changes = rt.scenes().changes();
    tapNode(*this, *l().nextButton);
    // The profile moves on to 20 although no style exists for it; the level scene is what finds
    // that out and turns back.
    EXPECT_EQ(app->player.currentLevel, 20);
    runMs(300);  // "loadlevel1", the level without a style, and back
    EXPECT_EQ(rt.scenes().changes() - changes, 3);
    EXPECT_EQ(rt.scenes().currentName(), "loadmainmenu");
}

}  // namespace
}  // namespace leveltest
