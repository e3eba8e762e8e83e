// "loadlevel1": the way into a level for every level but the first chosen from the grid.
#include "scenes/loading_picture.h"
#include "scenes/scenes.h"

namespace scenes {

std::unique_ptr<eng::Scene> makeLoadLevel1Scene(app::App& app) {
    eng::Runtime& rt = app.runtime;
    return std::make_unique<LoadingScene>(app, 100, nullptr, [&rt] { rt.scenes().gotoScene("level1"); });
}

}  // namespace scenes
