// "storylevel": the intro splash shown before level 1.
#include "app/app.h"
#include "engine/burst.h"
#include "scenes/scenes.h"

namespace scenes {

namespace {

class StoryLevel : public eng::Scene {
public:
    explicit StoryLevel(app::App& app) : app_(app), rt_(app.runtime) {}

    eng::GroupPtr create() override {
        auto group = eng::Group::create();  // left empty: the splash stands on the stage
        // Loaded at the first splash and kept for the run.
        if (!app_.slideSound) app_.slideSound = rt_.audio().loadSound("slide.ogg");
        buildSplash();
        return group;
    }

    void clean() override {
        handOver_.cancel();
        if (splash_) splash_->removeSelf();
        splash_.reset();
    }

private:
    // The timeline, in ms from now: 0 grow, 400 burst, 1000 slide sound, 2000 burst stops and
    // the splash shrinks away, 3000 "level1".
    void buildSplash() {
        eng::Runtime& rt = rt_;
        splash_ = rt.display().newImage("brakel.png", eng::contentWidth, eng::contentHeight);
        splash_->setPosition(eng::contentCenterX, eng::contentCenterY);
        splash_->setScale(0.3);
        app::App& app = app_;
        rt.tween(splash_, {.time = 1000,
                           .easing = eng::easing::outBounce,
                           .to = {.xScale = 1, .yScale = 0.9},
                           .onComplete = [&app] {
                               if (app.slideSound) app.runtime.audio().play(*app.slideSound);  // any free channel
                           }});

        auto splash = splash_;
        goawayTimer_ = rt.timer(2000, [&rt, splash] {
            rt.tween(splash,
                     {.time = 1000, .easing = eng::easing::outBounce, .to = {.xScale = 0.1, .yScale = 0.1, .alpha = 0}});
        });

        auto burst = eng::newBurst(rt, {.look = "water",
                                        .x = eng::contentCenterX,
                                        .y = eng::contentCenterY,
                                        .count = 16,
                                        .angleFrom = 0,
                                        .angleTo = 360,
                                        .angleStep = 92,
                                        .gravity = false});
        startfetti_ = rt.timer(400, [burst] { burst->start(); });
        rt.timer(2000, [burst] { burst->stop(); });
        handOver_ = rt.timer(3000, [&rt] { rt.scenes().gotoScene("level1"); });
    }

    app::App& app_;
    eng::Runtime& rt_;
    std::shared_ptr<eng::Image> splash_;
    eng::TimerHandle goawayTimer_, startfetti_, handOver_;
};

}  // namespace

std::unique_ptr<eng::Scene> makeStoryLevelScene(app::App& app) { return std::make_unique<StoryLevel>(app); }

}  // namespace scenes
