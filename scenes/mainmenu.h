// "mainmenu": the title screen (mainmenu.cpp) and its level-select grid (level_grid.cpp).
// The state is public so tests can read it, like the level scene's.
#pragma once

#include <array>
#include <memory>

#include "app/app.h"
#include "engine/button.h"
#include "engine/display.h"
#include "engine/handle.h"
#include "engine/scene_manager.h"

namespace scenes {

class MainMenu : public eng::Scene {
public:
    explicit MainMenu(app::App& app);

    // ---- title screen ----
    eng::GroupPtr create() override;  // `new`
    void clean() override;
    void buildMainMenu();
    void stopMenuAudio();
    // One leg of a character's bob: to y 483 (`up`) or 493, then the other leg, without end.
    void bob(const std::shared_ptr<eng::Image>& character, eng::TweenHandle& handle, bool up);
    void startPlayDrop();
    void scrollClouds();
    // The handler of the Rate and the two promotion buttons: the tap sound and the store page.
    void onStoreRelease(const eng::ButtonEvent& event, const char* address);

    // ---- level-select grid ----
    void onPlayRelease(const eng::ButtonEvent& event);
    void openGrid();
    // Level n's group: an open egg with its number and stars, or the locked egg.
    eng::GroupPtr makeLevelGroup(int n);
    bool gotoLevel(int level);
    void onCloseRelease(const eng::ButtonEvent& event);

    app::App& app;
    eng::Runtime& rt;
    eng::GroupPtr group;

    // Title screen.
    std::array<std::shared_ptr<eng::Image>, 4> clouds;  // clouds1 .. clouds4
    std::shared_ptr<eng::Image> groundObject1, rightCharacter, leftCharacter, ball, logo;
    std::shared_ptr<eng::Text> frock, text;
    std::shared_ptr<eng::Button> rateButton, quilloButton, fennikButton, playButton;
    bool levelGridOpen = false;
    eng::TweenHandle ghost1Tween, ghost2Tween, playDropTween;
    eng::ListenerHandle scrollCloudsListener;

    // Level-select grid.
    std::shared_ptr<eng::Image> blur;
    eng::GroupPtr Button;  // the grid: Button->child(n - 1) is level n's group
    std::shared_ptr<eng::Button> closeButton;
};

}  // namespace scenes
