// "loadlevel1": the way into a level for every level but the first chosen from the grid.
#include "app/app.h"
#include "scenes/loading_picture.h"
#include "scenes/scenes.h"

namespace scenes {

namespace {

class LoadLevel1 : public eng::Scene {
public:
    explicit LoadLevel1(app::App& app) : app_(app) {}

    eng::GroupPtr create() override {
        eng::Runtime& rt = app_.runtime;
        auto group = eng::Group::create();  // left empty: the picture stands on the stage
        picture_ = showLoadingPicture(rt.display());
        handOver_ = rt.timer(100, [&rt] { rt.scenes().gotoScene("level1"); });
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

std::unique_ptr<eng::Scene> makeLoadLevel1Scene(app::App& app) { return std::make_unique<LoadLevel1>(app); }

}  // namespace scenes
