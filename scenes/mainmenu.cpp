// "mainmenu": the title screen. Drifting clouds, bobbing characters, the logo, the Rate and
// promotion buttons and the Play button, which opens the level-select grid (level_grid.cpp).
#include "scenes/mainmenu.h"

#include "engine/burst.h"
#include "engine/platform_services.h"
#include "scenes/scenes.h"

namespace scenes {

namespace {
constexpr double W = eng::contentWidth, H = eng::contentHeight;
constexpr double cx = eng::contentCenterX, cy = eng::contentCenterY;

constexpr double cloudSpeedPerFrame = 4.5;
constexpr double cloudWrapAtX = -800;
constexpr double cloudRestartX = 3312;
}  // namespace

MainMenu::MainMenu(app::App& a) : app(a), rt(a.runtime) {}

eng::GroupPtr MainMenu::create() {
    // 1.
    group = eng::Group::create();
    // 2. Started again although "loadmainmenu" started it.
    rt.platform().initAds("admob", BVT_AD_UNIT_ID, [](const std::string&) {});
    // 3.
    buildMainMenu();
    // 4. Asked for again, also when it plays since start-up.
    app.play(app.sounds, "backgroundSound", 1, -1, 5000);
    // 5.
    scrollCloudsListener = rt.addFrameListener([this] { scrollClouds(); });
    return group;
}

void MainMenu::buildMainMenu() {
    eng::Display& d = rt.display();
    // 1.
    auto background = d.newImage("mainmenu.png", W + 400, H, group);
    background->setPosition(cx, cy);
    // 2.
    rt.platform().showAd("interstitial", cx, cy);
    // 3.
    rt.timer(500, [this] { app.play(app.sounds, "start", 1); });
    // 4.
    const char* cloudFiles[] = {"clouds-left.png", "clouds-right.png", "clouds-left.png", "clouds-right.png"};
    const double cloudXs[] = {240, 1264, 2288, 3312};
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        clouds[i] = d.newImage(cloudFiles[i], W, H, group);
        clouds[i]->setPosition(cloudXs[i], cy);
    }
    groundObject1 = d.newImage("ground1.png", W + 360, H - 580, group);
    groundObject1->setPosition(cx, cy + 320);
    rightCharacter = d.newImage("tovin.png", 270, 332, group);
    rightCharacter->setPosition(910, 488);
    leftCharacter = d.newImage("brak.png", 270, 332, group);
    leftCharacter->setPosition(130, 488);
    ball = d.newImage("ball.png", 92, 92, group);
    ball->setPosition(cx, 620);
    ball->setAlpha(0);
    eng::TweenSpec fadeIn;
    fadeIn.time = 1000;
    fadeIn.to.alpha = 1;
    rt.tween(ball, fadeIn);
    logo = d.newImage("logo.png", 620, 202, group);
    logo->setPosition(cx, 90);
    logo->setScale(0.1);
    eng::TweenSpec logoGrowth;
    logoGrowth.time = 2000;
    logoGrowth.easing = eng::easing::inQuad;
    logoGrowth.to.xScale = 1.5;
    logoGrowth.to.yScale = 1;
    rt.tween(logo, logoGrowth);
    // 5. The default look: no look name.
    eng::BurstSpec sparkle;
    sparkle.look = "";
    sparkle.x = cx;
    sparkle.y = 620;
    sparkle.count = 18;
    sparkle.angleFrom = 0;
    sparkle.angleTo = 360;
    sparkle.angleStep = 92;
    sparkle.gravity = false;
    auto burst = eng::newBurst(rt, sparkle);
    burst->start();
    rt.timer(400, [burst] { burst->stop(); });
    // 6.
    rateButton = eng::Button::create(
        rt,
        buttonSpec("Ratebtn.png", 44, 44, "Ratebtn-over.png", 44, 44, "RateButton",
                   [this](const eng::ButtonEvent& e) { onStoreRelease(e, BVT_RATE_STORE_ADDRESS); }),
        group);
    rateButton->setPosition(cx + 540, 610);
    rateButton->setScale(2);
    frock = d.newText("RATE", cx + 540, 510, "Arial", 40, group);
    frock->setFillColor(1, 1, 1);
    auto panel = d.newRoundedRect(cx, 716, 300, 90, 4, group);
    panel->setFillColor(0, 0, 0);
    quilloButton = eng::Button::create(
        rt,
        buttonSpec("Quillobtn.png", 44, 44, "", 0, 0, "QuilloButton",
                   [this](const eng::ButtonEvent& e) { onStoreRelease(e, BVT_QUILLO_STORE_ADDRESS); }),
        group);
    quilloButton->setPosition(cx - 180, 710);
    quilloButton->setScale(2.5);
    fennikButton = eng::Button::create(
        rt,
        buttonSpec("Fennikbtn.png", 44, 44, "", 0, 0, "FennikButton",
                   [this](const eng::ButtonEvent& e) { onStoreRelease(e, BVT_FENNIK_STORE_ADDRESS); }),
        group);
    fennikButton->setPosition(cx + 200, 710);
    fennikButton->setScale(2.5, 2.4);
    text = d.newText("PLEASE ALSO TRY", cx, 710, "Arial", 60, group);
    text->setFillColor(1, 1, 1);
    text->setScale(0.1);
    eng::TweenSpec textGrowth;
    textGrowth.time = 2000;
    textGrowth.easing = eng::easing::inQuad;
    textGrowth.to.xScale = 0.4;
    textGrowth.to.yScale = 0.4;
    rt.tween(text, textGrowth);
    // 7. Right character first; both start together and move in step.
    bob(rightCharacter, ghost1Tween, true);
    bob(leftCharacter, ghost2Tween, true);
    // 8. The button's centre (its group's origin) stands at the positions given: groups have no
    // anchor in our display layer, so the bottom-edge anchor is left out.
    playButton = eng::Button::create(rt,
                                     buttonSpec("playbtn.png", 150, 150, "playbtn-over.png", 96, 96, "PlayButton",
                                                [this](const eng::ButtonEvent& e) { onPlayRelease(e); }),
                                     group);
    playButton->setPosition(cx, 150);
    playButton->setScale(1.8);
    startPlayDrop();
}

void MainMenu::bob(const std::shared_ptr<eng::Image>& character, eng::TweenHandle& handle, bool up) {
    eng::TweenSpec leg;
    leg.time = 400;
    leg.to.y = up ? 483 : 493;
    leg.onComplete = [this, character, &handle, up] { bob(character, handle, !up); };
    handle = rt.tween(character, leg);
}

void MainMenu::startPlayDrop() {
    eng::TweenSpec drop;
    drop.time = 500;
    drop.easing = eng::easing::inQuad;
    drop.to.y = 200;
    drop.onComplete = [this] {
        eng::TweenSpec settle;
        settle.time = 100;
        settle.to.x = cx;
        settle.to.y = 410;
        playDropTween = rt.tween(playButton, settle);
    };
    playDropTween = rt.tween(playButton, drop);
}

void MainMenu::scrollClouds() {
    for (auto& cloud : clouds) cloud->setX(cloud->x() - cloudSpeedPerFrame);
    // Whatever its overshoot, a wrapped cloud goes to the same place.
    for (auto& cloud : clouds)
        if (cloud->x() <= cloudWrapAtX) cloud->setX(cloudRestartX);
}

void MainMenu::onStoreRelease(const eng::ButtonEvent& event, const char* address) {
    if (event.phase != eng::ButtonPhase::release) return;
    app.play(app.sounds1, "tapSound", 1);
    rt.platform().openURL(address);
}

void MainMenu::stopMenuAudio() {
    rt.audio().stopAll();
    scrollCloudsListener.cancel();
}

void MainMenu::clean() {
    ghost1Tween.cancel();
    ghost2Tween.cancel();
    playDropTween.cancel();
    stopMenuAudio();
}

std::unique_ptr<eng::Scene> makeMainMenuScene(app::App& app) { return std::make_unique<MainMenu>(app); }

}  // namespace scenes
