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
    group = eng::Group::create();
    // Started again although "loadmainmenu" started it.
    rt.platform().initAds("admob", BVT_AD_UNIT_ID, [](const std::string&) {});
    buildMainMenu();
    // Asked for again, also when it plays since start-up.
    app.play(app.sounds, "backgroundSound", 1, -1, 5000);
    scrollCloudsListener = rt.addFrameListener([this] { scrollClouds(); });
    return group;
}

void MainMenu::buildMainMenu() {
    eng::Display& d = rt.display();
    auto background = d.newImage("mainmenu.png", W + 400, H, group);
    background->setPosition(cx, cy);
    rt.platform().showAd("interstitial", cx, cy);
    rt.timer(500, [this] { app.play(app.sounds, "start", 1); });
    // Four cloud images side by side, scrolled left every frame.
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
    rt.tween(ball, {.time = 1000, .to = {.alpha = 1}});
    logo = d.newImage("logo.png", 620, 202, group);
    logo->setPosition(cx, 90);
    logo->setScale(0.1);
    rt.tween(logo, {.time = 2000, .easing = eng::easing::inQuad, .to = {.xScale = 1.5, .yScale = 1}});
    // A burst in the default look (no look name) where the ball fades in.
    auto burst = eng::newBurst(rt, {.look = "",
                                    .x = cx,
                                    .y = 620,
                                    .count = 18,
                                    .angleFrom = 0,
                                    .angleTo = 360,
                                    .angleStep = 92,
                                    .gravity = false});
    burst->start();
    rt.timer(400, [burst] { burst->stop(); });
    // The rate button and the promotion panel.
    rateButton = eng::Button::create(
        rt,
        {.defaultFile = "Ratebtn.png",
         .width = 44,
         .height = 44,
         .overFile = "Ratebtn-over.png",
         .overWidth = 44,
         .overHeight = 44,
         .id = "RateButton",
         .onEvent = [this](const eng::ButtonEvent& e) { onStoreRelease(e, BVT_RATE_STORE_ADDRESS); }},
        group);
    rateButton->setPosition(cx + 540, 610);
    rateButton->setScale(2);
    frock = d.newText("RATE", cx + 540, 510, "Arial", 40, group);
    frock->setFillColor(1, 1, 1);
    auto panel = d.newRoundedRect(cx, 716, 300, 90, 4, group);
    panel->setFillColor(0, 0, 0);
    // The two promotion buttons have no pressed image.
    quilloButton = eng::Button::create(
        rt,
        {.defaultFile = "Quillobtn.png",
         .width = 44,
         .height = 44,
         .id = "QuilloButton",
         .onEvent = [this](const eng::ButtonEvent& e) { onStoreRelease(e, BVT_QUILLO_STORE_ADDRESS); }},
        group);
    quilloButton->setPosition(cx - 180, 710);
    quilloButton->setScale(2.5);
    fennikButton = eng::Button::create(
        rt,
        {.defaultFile = "Fennikbtn.png",
         .width = 44,
         .height = 44,
         .id = "FennikButton",
         .onEvent = [this](const eng::ButtonEvent& e) { onStoreRelease(e, BVT_FENNIK_STORE_ADDRESS); }},
        group);
    fennikButton->setPosition(cx + 200, 710);
    fennikButton->setScale(2.5, 2.4);
    text = d.newText("PLEASE ALSO TRY", cx, 710, "Arial", 60, group);
    text->setFillColor(1, 1, 1);
    text->setScale(0.1);
    rt.tween(text, {.time = 2000, .easing = eng::easing::inQuad, .to = {.xScale = 0.4, .yScale = 0.4}});
    // Right character first; both start together and move in step.
    bob(rightCharacter, ghost1Tween, true);
    bob(leftCharacter, ghost2Tween, true);
    // The Play button. Its centre (its group's origin) stands at the positions given: groups have no
    // anchor in our display layer, so the bottom-edge anchor is left out.
    playButton = eng::Button::create(rt,
                                     {.defaultFile = "playbtn.png",
                                      .width = 150,
                                      .height = 150,
                                      .overFile = "playbtn-over.png",
                                      .overWidth = 96,
                                      .overHeight = 96,
                                      .id = "PlayButton",
                                      .onEvent = [this](const eng::ButtonEvent& e) { onPlayRelease(e); }},
                                     group);
    playButton->setPosition(cx, 150);
    playButton->setScale(1.8);
    startPlayDrop();
}

void MainMenu::bob(const std::shared_ptr<eng::Image>& character, eng::TweenHandle& handle, bool up) {
    handle = rt.tween(character, {.time = 400,
                                  .to = {.y = up ? 483 : 493},
                                  .onComplete = [this, character, &handle, up] { bob(character, handle, !up); }});
}

void MainMenu::startPlayDrop() {
    auto settle = [this] { playDropTween = rt.tween(playButton, {.time = 100, .to = {.x = cx, .y = 410}}); };
    playDropTween =
        rt.tween(playButton, {.time = 500, .easing = eng::easing::inQuad, .to = {.y = 200}, .onComplete = settle});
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
