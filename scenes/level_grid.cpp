// The level-select grid of the title screen: 21 eggs in three rows of seven over a blurred
// picture of the title screen, and a close button. Its nodes live in the title screen's group.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/helpers.h"
#include "scenes/mainmenu.h"

namespace scenes {

namespace {
constexpr double W = eng::contentWidth, H = eng::contentHeight;
constexpr double cx = eng::contentCenterX, cy = eng::contentCenterY;
constexpr int rows = 3, columns = 7;
}  // namespace

void MainMenu::onPlayRelease(const eng::ButtonEvent& event) {
    if (event.phase != eng::ButtonPhase::release) return;
    if (levelGridOpen || !playButton->isActive) return;
    openGrid();
}

void MainMenu::openGrid() {
    eng::Display& d = rt.display();
    app.play(app.sounds1, "tapSound", 1);
    levelGridOpen = true;
    // The blur has no listener, so touches pass through it to the title screen.
    blur = d.newImage("mainmenublur.png", W + 400, H, group);
    blur->setPosition(cx, cy);
    // The grid of levels 1 to 21, three rows of seven.
    Button = d.newGroup(group);
    int n = 1;
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= columns; ++column, ++n) {
            eng::GroupPtr levelGroup = makeLevelGroup(n);
            Button->insert(levelGroup);
            levelGroup->setPosition((column - 1) * 80, (row - 1) * 100);
        }
    // Hidden at half size; it shows 401 ms later and grows to full size.
    Button->setPosition(cx - 450, cy - 210);
    Button->setScale(0.5);
    Button->setVisible(false);
    // A timer of an opening whose grid was closed since finds that grid removed.
    eng::GroupPtr grid = Button;
    rt.timer(401, [this, grid] {
        if (grid->removed()) return;
        grid->setVisible(true);
        rt.tween(grid, {.time = 200, .easing = eng::easing::inQuad, .to = {.xScale = 2, .yScale = 2}});
    });
    // The close button, shown 201 ms later.
    closeButton = eng::Button::create(rt,
                                      {.defaultFile = "closebtn.png",
                                       .width = 44,
                                       .height = 44,
                                       .overFile = "closebtn-over.png",
                                       .overWidth = 44,
                                       .overHeight = 44,
                                       .id = "CloseButton",
                                       .onEvent = [this](const eng::ButtonEvent& e) { onCloseRelease(e); }},
                                      group);
    closeButton->setPosition(989, 695);
    closeButton->setScale(2.5);
    closeButton->setVisible(false);
    std::shared_ptr<eng::Button> close = closeButton;
    rt.timer(201, [close] { close->setVisible(true); });
}

eng::GroupPtr MainMenu::makeLevelGroup(int n) {
    eng::Display& d = rt.display();
    eng::GroupPtr levelGroup = eng::Group::create();
    if (!app::helpers::isLevelUnlocked(app.game, app.player, n)) {
        d.newImage("level_egg_locked.png", 70, 70, levelGroup);
        return levelGroup;
    }
    int eggDigit = 2 + static_cast<int>(rt.randomFraction() * 3);  // 2, 3 or 4, drawn anew each time
    d.newImage("level_egg_" + std::to_string(eggDigit) + ".png", 70, 70, levelGroup);
    auto num = d.newText(std::to_string(n), 2, 1, "Arial", 30, levelGroup);
    num->setFillColor(1, 1, 1);
    const app::LevelRecord* record = app.player.record(n);
    double stars = app::helpers::computeStars(app.game, record ? record->highScore : 0, n);
    // Clamped, so no score in the file can ask for an image that does not exist.
    int starCount = static_cast<int>(std::clamp(std::floor(stars), 0.0, 3.0));
    auto starImage = d.newImage("star_" + std::to_string(starCount) + ".png", 53, 18, levelGroup);
    starImage->setPosition(0, 40);
    levelGroup->setTapListener([this, n](const eng::TapEvent&) { return gotoLevel(n); });
    return levelGroup;
}

bool MainMenu::gotoLevel(int level) {
    rt.console().print("going to level ", level);
    app.play(app.sounds1, "tapSound", 1);
    app.player.currentLevel = level;
    rt.scenes().gotoScene(level == 1 ? "storylevel" : "loadlevel1");
    return true;  // consumed: nothing beneath the egg gets the tap
}

void MainMenu::onCloseRelease(const eng::ButtonEvent& event) {
    if (event.phase != eng::ButtonPhase::release) return;
    app.play(app.sounds1, "tapSound", 1);
    Button->removeSelf();
    Button.reset();
    blur->removeSelf();
    // The next pause in a level makes a new shade.
    app.level.shadeRect.reset();
    closeButton->removeSelf();
    closeButton.reset();
    levelGridOpen = false;
    playButton->isActive = true;
}

}  // namespace scenes
