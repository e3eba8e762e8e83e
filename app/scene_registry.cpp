/*
 * Ties each scene name to a factory, and must run before the first gotoScene, which looks up
 * "loadmainmenu".
 */
#include "app/scene_registry.h"

#include "app/app.h"
#include "level/level1.h"
#include "scenes/scenes.h"

namespace app {

void registerScenes(App& app) {
    eng::SceneManager& scenes = app.runtime.scenes();
    // The factories capture app by reference, so none may be called once that App is destroyed.
    scenes.registerScene("loadmainmenu", [&app] { return scenes::makeLoadMainMenuScene(app); });
    scenes.registerScene("mainmenu", [&app] { return scenes::makeMainMenuScene(app); });
    scenes.registerScene("storylevel", [&app] { return scenes::makeStoryLevelScene(app); });
    scenes.registerScene("loadlevel1", [&app] { return scenes::makeLoadLevel1Scene(app); });
    scenes.registerScene("level1", [&app] { return level::makeLevel1Scene(app); });
}

}  // namespace app
