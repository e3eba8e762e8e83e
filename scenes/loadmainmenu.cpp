// "loadmainmenu": the way to the title screen.
#include "app/app.h"
#include "engine/platform_services.h"
#include "scenes/loading_picture.h"
#include "scenes/scenes.h"

namespace scenes {

namespace {

class LoadMainMenu : public eng::Scene {
public:
    explicit LoadMainMenu(app::App& app) : app_(app) {}

    eng::GroupPtr create() override {
        eng::Runtime& rt = app_.runtime;
        auto group = eng::Group::create();  // left empty: the picture stands on the stage
        rt.platform().initAds("admob", BVT_AD_UNIT_ID, [](const std::string&) {});
        picture_ = showLoadingPicture(rt.display());
        handOver_ = rt.timer(1000, [&rt] {
            rt.platform().showAd("interstitial", eng::contentCenterX, eng::contentCenterY);
            rt.scenes().gotoScene("mainmenu");
        });
        return group;
    }

    void clean() override {
        handOver_.cancel();
        if (picture_) picture_->removeSelf();
        picture_.reset();
    }

private:
    app::App& app_;
    eng::TimerHandle handOver_;
    std::shared_ptr<eng::Image> picture_;
};

}  // namespace

std::unique_ptr<eng::Scene> makeLoadMainMenuScene(app::App& app) { return std::make_unique<LoadMainMenu>(app); }

}  // namespace scenes
