// The menu scenes, each made fresh for every visit by the scene manager.
#pragma once

#include <memory>

#include "engine/scene_manager.h"

namespace app {
class App;
}

namespace scenes {

// "loadmainmenu": starts the adverts, shows the loading picture, after 1000 ms an interstitial
// and "mainmenu".
std::unique_ptr<eng::Scene> makeLoadMainMenuScene(app::App& app);
// "loadlevel1": the loading picture, then "level1" after 100 ms.
std::unique_ptr<eng::Scene> makeLoadLevel1Scene(app::App& app);
// "storylevel": the intro splash before level 1, then "level1" after 3000 ms.
std::unique_ptr<eng::Scene> makeStoryLevelScene(app::App& app);
// "mainmenu": the title screen and its level-select grid.
std::unique_ptr<eng::Scene> makeMainMenuScene(app::App& app);

}  // namespace scenes
