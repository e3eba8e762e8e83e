// The loading scenes "loadmainmenu" and "loadlevel1": the loading picture (200 units wider than
// the content area on each side, on the stage above the scene manager's view) and a hand-over
// timer. Their group stays empty.
#pragma once

#include <functional>
#include <memory>

#include "app/app.h"
#include "engine/display.h"

namespace scenes {

inline std::shared_ptr<eng::Image> showLoadingPicture(eng::Display& display) {
    auto picture = display.newImage("loading.png", eng::contentWidth + 400, eng::contentHeight);
    picture->setPosition(eng::contentCenterX, eng::contentCenterY);
    return picture;
}

class LoadingScene : public eng::Scene {
public:
    // `onBuild` runs first in create(); `handOver` runs when the `delayMs` timer fires.
    LoadingScene(app::App& app, int64_t delayMs, std::function<void()> onBuild, std::function<void()> handOver)
        : app_(app), delayMs_(delayMs), onBuild_(std::move(onBuild)), handOver_(std::move(handOver)) {}

    eng::GroupPtr create() override {
        auto group = eng::Group::create();
        if (onBuild_) onBuild_();
        picture_ = showLoadingPicture(app_.runtime.display());
        timer_ = app_.runtime.timer(delayMs_, handOver_);
        return group;
    }

    void clean() override {
        timer_.cancel();
        if (picture_) picture_->removeSelf();
        picture_.reset();
    }

private:
    app::App& app_;
    int64_t delayMs_;
    std::function<void()> onBuild_, handOver_;
    eng::TimerHandle timer_;
    std::shared_ptr<eng::Image> picture_;
};

}  // namespace scenes
