// The result screen: stops play, shows the win or lose banner, adds the bonus for the moves
// left, records a win in the profile, rewrites the best-score file when it is beaten, flies in
// the stars, and offers Menu, Restart and, after a win, Next; it may ask for a rating.
#include <algorithm>
#include <array>
#include <string>

#include "app/math2.h"
#include "app/player_profile.h"
#include "classes/ParticleZindle.h"
#include "engine/alerts.h"
#include "engine/easing.h"
#include "engine/platform_services.h"
#include "engine/runtime.h"
#include "level/level1.h"

namespace level {

namespace {

constexpr double cx = eng::contentCenterX;
constexpr double cy = eng::contentCenterY;
constexpr int64_t bonusPerMoveLeft = 20000;
constexpr int64_t secondFanfareScore = 250000;  // before the bonus
constexpr int64_t thirdFanfareScore = 310000;
constexpr int64_t ratePromptScore = 1000;
constexpr int buttonsFadeInDelay = 2800;  // ms
constexpr int loseButtonsFadeInDelay = 300;
constexpr int scoreRevealDelay = 1000;
// The Menu and Restart fade-ins run out exponential: they slow into place like the banner.
constexpr eng::Easing resultButtonsEasing = eng::easing::outExpo;

// One star of the result screen, reached when the final score is at least `threshold`.
struct StarStep {
    int64_t threshold;
    const char* emitterName;
    double emitterX, emitterY;
    const char* image;
    int flightStart;  // ms after the opening; 0 starts at once
    int flightTime;   // ms
};

constexpr std::array<StarStep, 3> starSteps{{
    {150000, "pointLoopEm", cx + 60, cy - 105, "image/s1.png", 0, 1000},
    {250000, "pointNoopEm", cx + 190, cy - 105, "image/s2.png", 1000, 700},
    {310000, "pointSoopEm", cx + 320, cy - 105, "image/s3.png", 2000, 500},
}};

particles::ParticlePropsPatch starBurstProps(const char* image, int fadeOutDelay) {
    return {.scaleStart = 1,
            .scaleVariation = 1,
            .velocityStart = 100,
            .velocityVariation = 600,
            .directionVariation = 360,
            .rotationStart = 240,
            .rotationVariation = 200,
            .alphaStart = 1,
            .fadeOutSpeed = -1,
            .fadeOutDelay = fadeOutDelay,
            .killOutsideScreen = false,
            .lifeTime = 1000,
            .imagePath = particles::FileList{image},
            .imageWidth = 14,
            .imageHeight = 14};
}

}  // namespace

void Level1::showResult(const std::string& outcome) {
    const bool won = outcome == "yes";
    resultShown = true;

    // Sound; the extra fanfares go by the score before the bonus.
    if (won) {
        app.play(app.sounds2, "youWinSound2");
        app.play(app.sounds, "youWin");
        if (levelScore >= secondFanfareScore) {
            rt.console().print("oya now");
            rt.timer(1500, [this] { app.play(app.sounds2, "youWinSound2"); });
        }
        if (levelScore >= thirdFanfareScore) {
            rt.console().print("was up now");
            rt.timer(2500, [this] { app.play(app.sounds2, "youWinSound2"); });
        }
    } else {
        app.play(app.sounds, "youLoseSound", 1);
    }

    // The stars, made on every outcome; only those a win reaches ever show.
    std::array<std::shared_ptr<eng::Image>*, 3> stars{&star, &star2, &star3};
    for (auto* s : stars) {
        *s = rt.display().newImage("star.png", 134, 134, hudGroup);
        (*s)->setPosition(cx, cy);
        (*s)->setScale(3.5);
        (*s)->setAlpha(0);
    }

    // The tutorial finger goes.
    if (style->tuning.tutorialFinger && helpFinger) {
        ketter.cancel();
        helpFinger->removeSelf();
        helpFinger.reset();
    }

    // Play stops for good.
    isPlaying = false;
    rt.physics().pause();
    abandonDrag();
    pauseButton->setVisible(false);
    pauseButton->isActive = false;
    tapHandTimer.cancel();
    tapHand->setVisible(false);

    // The dark overlay, clear until it fades in.
    resultOverlay = rt.display().newRect(cx, cy, eng::contentWidth + 200, eng::contentHeight, hudGroup);
    resultOverlay->setFillColor(0, 0, 0);
    resultOverlay->setAlpha(0);

    // Banner, bonus and the profile.
    if (won) {
        resultBanner = rt.display().newImage("youwin.png", 970, 404, hudGroup);
        setScore(app::math2::addSaturated(levelScore, movesLeft * bonusPerMoveLeft));
        if (app::LevelRecord* record = app.player.record(app.player.currentLevel)) {
            record->highScore = std::max(record->highScore, levelScore);
            record->attempts = app::math2::addSaturated<int64_t>(record->attempts, 1);
        }
        app.utils.saveTable(app::profileToJson(app.player), "player");
        // After the save, so the stored profile holds the level just played.
        if (levelScore >= app.game.targetScore) app.player.currentLevel = app::math2::addSaturated(app.player.currentLevel, 1);
    } else {
        resultBanner = rt.display().newImage("youlose.png", 970, 404, hudGroup);
    }

    // The banner starts squeezed and grows in.
    resultBanner->setPosition(cx, cy + 5);
    resultBanner->setScale(0.4, 0.3);
    resultBanner->setAlpha(1);

    // The buttons, fully transparent (and so untouchable) until they fade in.
    auto makeButton = [this](const char* file, const char* overFile, double w, double h, const char* id,
                             void (Level1::*handler)(const eng::ButtonEvent&), double x, double y) {
        auto button = eng::Button::create(rt,
                                          {.defaultFile = file,
                                           .width = w,
                                           .height = h,
                                           .overFile = overFile,
                                           .overWidth = w,
                                           .overHeight = h,
                                           .id = id,
                                           .onEvent = [this, handler](const eng::ButtonEvent& e) { (this->*handler)(e); }},
                                          hudGroup);
        button->setPosition(x, y);
        button->setScale(2.5);
        button->setAlpha(0);
        return button;
    };
    const double menuX = won ? cx - 13 : cx - 26;
    menuButton = makeButton("menubtn.png", "menubtn-over.png", 60, 60, "MenuButton", &Level1::onMenuRelease, menuX,
                            cy + 61);
    restartButton = makeButton("restartbtn.png", "restartbtn-over.png", 60, 60, "RestartButton",
                               &Level1::onRestartRelease, menuX + 172, cy + 61);
    nextButton = makeButton("nextlevelbtn.png", "nextlevelbtn-over.png", 60, 60, "NextButton",
                            &Level1::onNextRelease, menuX + 172 + 172, cy + 61);
    facebookButton = makeButton("facebookbtn.png", "facebookbtn-over.png", 302, 40, "FacebookButton",
                                &Level1::onFacebookRelease, cx, cy + 60);
    nextButton->setVisible(won);
    facebookButton->setVisible(won);
    facebookButton->isActive = won;

    // Stacking, back to front.
    for (const eng::NodePtr& node : std::array<eng::NodePtr, 9>{resultOverlay, facebookButton, resultBanner, menuButton,
                                                                restartButton, star, star2, star3, nextButton}) {
        hudGroup->insert(node);
    }

    // The stars the final score reaches.
    if (won) {
        for (std::size_t i = 0; i < starSteps.size(); ++i) {
            const StarStep& step = starSteps[i];
            if (levelScore < step.threshold) break;
            prepareBurst(step.emitterName, hudGroup, step.emitterX, step.emitterY, "starPt",
                         starBurstProps(step.image, style->tuning.starFadeOutDelay), 500);
            auto fly = [this, target = *stars[i], step] {
                rt.tween(target, {.time = step.flightTime,
                                  .easing = eng::easing::inOutElastic,
                                  .to = {.x = step.emitterX, .y = step.emitterY, .xScale = 0.8, .yScale = 0.8, .alpha = 1},
                                  .onComplete = [this, step] { app.particleEngine->startEmitter(step.emitterName, true); }});
            };
            if (step.flightStart == 0) {
                fly();
            } else {
                rt.timer(step.flightStart, fly);  // pop2star, pop3star
            }
        }
    }

    // The overlay darkens while the banner springs open.
    rt.tween(resultOverlay, {.time = 200, .easing = eng::easing::inOutExpo, .to = {.alpha = 0.65}});
    rt.tween(resultBanner, {.time = 1000, .easing = eng::easing::outElastic, .to = {.xScale = 1.1, .yScale = 1}});

    // The buttons fade in; Next only after a win.
    if (won) rt.timer(buttonsFadeInDelay, [this] { fadeInNextButton(); });
    rt.timer(buttonsFadeInDelay, [this] { fadeInResultButtons(); });

    // After a win the share button rises into place.
    if (won) {
        rt.tween(facebookButton, {.time = 1000, .easing = eng::easing::inOutBack, .to = {.y = cy + 225, .alpha = 1}});
    }

    // The score text: shown again, as "Score: ...", after a win; gone after a loss.
    if (won) {
        scoreText->setVisible(false);
        scoreText->setText("Score: " + scoreText->text());
        scoreText->setScale(0.4);
        scoreText->setX(eng::contentWidth - 30 - scoreText->width() * 0.4 / 2);
        scoreText->setY(30);
        scoreText->setFillColor(1, 1, 1);
        scoreText->toFront();
        rt.timer(scoreRevealDelay, [text = scoreText] { text->setVisible(true); });
    } else {
        rt.timer(loseButtonsFadeInDelay, [this] { fadeInResultButtons(); });  // fadeInLoseButtons
        scoreText->removeSelf();
        scoreText.reset();
    }

    // Won or lost, a better score is kept; an equal one writes nothing.
    if (levelScore > bestScore) {
        bestScore = levelScore;
        writeDataFile(bestScoreStem + ".data", std::to_string(bestScore));
    }

    // The best score in the bottom-left corner.
    bestScoreText = rt.display().newText("Best Score For This Level: " + formatThousands(bestScore), 15, 738,
                                         "Helvetica-Bold", 72, hudGroup);
    bestScoreText->setFillColor(1, 1, 1);
    bestScoreText->setAnchor(0, 0.5);
    bestScoreText->setScale(0.5);
    bestScoreText->setPosition(15, 738);

    // The rate prompt.
    int& timesRun = app.level.timesRun;
    timesRun = 1;
    const bool promptHolds = style->tuning.ratePromptTest == RatePromptTest::atMost ? bestScore <= ratePromptScore
                                                                                      : bestScore >= ratePromptScore;
    if (promptHolds) timesRun += 2;
    if (timesRun == 3) {
        rt.console().print("Showing 'Rate Me' popup");
        std::weak_ptr<eng::Group> level = hudGroup;
        rt.alerts().show("Check out my other apps!", "Please rate this app to help support future development!",
                         {"OK", "Later"}, [this, level](int index) {
                             auto group = level.lock();
                             if (group && !group->removed()) onRateAlert(index);
                         });
    }
}

void Level1::fadeInResultButtons() {
    for (const auto& button : {menuButton, restartButton}) {
        rt.tween(button, {.time = 1000, .easing = resultButtonsEasing, .to = {.alpha = 1}});
    }
}

void Level1::fadeInNextButton() {
    rt.tween(nextButton, {.time = 1000, .easing = eng::easing::inOutExpo, .to = {.alpha = 1}});
}

void Level1::onMenuRelease(const eng::ButtonEvent& event) {
    if (event.phase != eng::ButtonPhase::release) return;
    app.play(app.sounds1, "tapSound", 1);
    rt.scenes().gotoScene("loadmainmenu");
}

void Level1::onRestartRelease(const eng::ButtonEvent& event) {
    if (event.phase != eng::ButtonPhase::release) return;
    app.play(app.sounds1, "tapSound", 1);
    gotoLevel(style->tuning.restartLevel, false);
}

void Level1::onNextRelease(const eng::ButtonEvent& event) {
    if (event.phase != eng::ButtonPhase::release) return;
    app.play(app.sounds1, "tapSound", 1);
    gotoLevel(style->tuning.nextLevel, true);
}

void Level1::onFacebookRelease(const eng::ButtonEvent& event) {
    if (event.phase != eng::ButtonPhase::release || !facebookButton->isActive) return;
    app.play(app.sounds1, "tapSound", 1);
}

void Level1::gotoLevel(int levelNumber, bool withAdvert) {
    // The next level does not wait for the advert to close.
    if (withAdvert) rt.platform().showAd("interstitial", cx, cy);
    app.player.currentLevel = levelNumber;
    rt.scenes().gotoScene("loadlevel1");
}

void Level1::onRateAlert(int index) {
    if (index == 1) {
        rt.console().print("OK Clicked");
        rt.platform().openURL(BVT_RATE_STORE_ADDRESS);
    } else if (index == 2) {
        rt.console().print("Cancel Clicked");
    }
}

}  // namespace level
