// "loadmainmenu": the way to the title screen. It starts the advert service and shows an
// interstitial as it hands over.
#include "engine/platform_services.h"
#include "scenes/loading_picture.h"
#include "scenes/scenes.h"

namespace scenes {

std::unique_ptr<eng::Scene> makeLoadMainMenuScene(app::App& app) {
    eng::Runtime& rt = app.runtime;
    return std::make_unique<LoadingScene>(
        app, 1000, [&rt] { rt.platform().initAds("admob", BVT_AD_UNIT_ID, [](const std::string&) {}); },
        [&rt] {
            rt.platform().showAd("interstitial", eng::contentCenterX, eng::contentCenterY);
            rt.scenes().gotoScene("mainmenu");
        });
}

}  // namespace scenes
