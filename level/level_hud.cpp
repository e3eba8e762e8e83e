// The HUD of a running level (move icons, score, tap hand, pause controls), pause and resume, the
// quit alert, the pause on an application suspend and the notification on exit.
#include "engine/alerts.h"
#include "engine/runtime.h"
#include "level/level1.h"

namespace level {

namespace {

constexpr double shadeAlpha = 0.5;

// Where the pause button's shade lies: in the left margin, behind the pause controls.
constexpr double buttonShadeX = -80, buttonShadeY = 300;
constexpr double buttonShadeWidth = eng::contentWidth - 900, buttonShadeHeight = eng::contentHeight + 200;
// Where a suspend's shade lies: centred on the content origin, over the move icons.
constexpr double suspendShadeX = 0, suspendShadeY = 0;
constexpr double suspendShadeWidth = eng::contentHeight, suspendShadeHeight = 320;

}  // namespace

void Level1::createHud() {
    for (std::size_t i = 0; i < lifeIcons.size(); ++i) {
        lifeIcons[i] = rt.display().newImage("lifeicon.png", 50, 55, hudGroup);
        lifeIcons[i]->setPosition(10 + 55 * static_cast<double>(i), 38);
    }

    scoreText = rt.display().newText(formatThousands(levelScore), 0, 38, "Helvetica-Bold", 112, hudGroup);
    scoreText->setFillColor(1, 1, 1);
    scoreText->setScale(0.5);
    scoreText->setX(eng::contentWidth - scoreText->width() * 0.5 / 2 - 15);

    tapHand = rt.display().newImage("showhand.png", 150, 155, hudGroup);
    tapHand->setPosition(eng::contentCenterX, 128);
    tapHand->setScale(1.5);
    tapHand->setVisible(false);

    pauseButton = eng::Button::create(rt,
                                      {.defaultFile = "pausebtn.png",
                                       .width = 44,
                                       .height = 44,
                                       .overFile = "pausebtn-over.png",
                                       .overWidth = 120,
                                       .overHeight = 120,
                                       .id = "PauseButton",
                                       .onEvent = [this](const eng::ButtonEvent& e) { onPauseRelease(e); }},
                                      hudGroup);
    pauseButton->setPosition(-81, 46);
    pauseButton->setScale(2);
    pauseButton->setVisible(false);
    pauseButton->isActive = false;

    pauseMenuButton = eng::Button::create(rt,
                                          {.defaultFile = "pausemenubtn.png",
                                           .width = 44,
                                           .height = 44,
                                           .overFile = "pausemenubtn-over.png",
                                           .overWidth = 120,
                                           .overHeight = 120,
                                           .id = "PauseMenuButton",
                                           .onEvent = [this](const eng::ButtonEvent& e) { onPauseMenuRelease(e); }},
                                          hudGroup);
    pauseMenuButton->setPosition(-80, 298);
    pauseMenuButton->setScale(2);
    pauseMenuButton->setVisible(false);
    pauseMenuButton->isActive = false;
}

void Level1::onPauseRelease(const eng::ButtonEvent& event) {
    if (event.phase != eng::ButtonPhase::release || !pauseButton->isActive) return;
    app.play(app.sounds1, "tapSound", 1);
    if (isPlaying) {
        pauseLevel(buttonShadeX, buttonShadeY, buttonShadeWidth, buttonShadeHeight);
    } else {
        resumeLevel();
    }
}

void Level1::pauseLevel(double shadeX, double shadeY, double shadeWidth, double shadeHeight) {
    isPlaying = false;
    rt.physics().pause();
    abandonDrag();
    auto& shade = app.level.shadeRect;
    if (!shade || shade->removed()) {
        auto rect = rt.display().newRect(shadeX, shadeY, shadeWidth, shadeHeight, hudGroup);
        rect->setFillColor(0, 0, 0);
        shade = rect;
    }
    shade->setAlpha(shadeAlpha);
    pauseMenuButton->setVisible(true);
    pauseMenuButton->isActive = true;
    pauseMenuButton->toFront();
    pauseButton->toFront();
}

void Level1::resumeLevel() {
    if (auto& shade = app.level.shadeRect) {
        shade->removeSelf();
        shade.reset();
    }
    pauseMenuButton->setVisible(false);
    pauseMenuButton->isActive = false;
    isPlaying = true;
    rt.physics().resume();
}

void Level1::onPauseMenuRelease(const eng::ButtonEvent& event) {
    if (event.phase != eng::ButtonPhase::release || !pauseMenuButton->isActive) return;
    app.play(app.sounds1, "tapSound", 1);
    // The alert outlives nothing of the level: its answer is dropped once the level is gone.
    std::weak_ptr<eng::Group> level = hudGroup;
    rt.alerts().show("Are You Sure?", "Your current game will end.", {"Yes", "Cancel"}, [this, level](int index) {
        auto group = level.lock();
        if (group && !group->removed()) onQuitAlert(index);
    });
}

void Level1::onQuitAlert(int index) {
    // "Cancel" (2) leaves the level paused, shade and menu button included.
    if (index == 1) rt.scenes().gotoScene("loadmainmenu");
}

void Level1::onSystemEvent(const eng::SystemEvent& event) {
    switch (event.type) {
        case eng::SystemEventType::applicationSuspend:
            // Only while a shot is being aimed; in every other state a suspend changes nothing.
            if (isPlaying && pauseButton && pauseButton->isVisible()) {
                pauseLevel(suspendShadeX, suspendShadeY, suspendShadeWidth, suspendShadeHeight);
            }
            break;
        case eng::SystemEventType::applicationExit:
            rt.platform().scheduleNotification(exitNotification);
            break;
        default:
            break;  // the return of the application changes nothing
    }
}

}  // namespace level
