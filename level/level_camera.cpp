// The camera is worldGroup's x and scale: it follows the launched projectile, ends a shot whose
// projectile left the world, and moves on the stage's swipes and drags.
#include "level/level1.h"

#include <algorithm>

#include "engine/easing.h"
#include "engine/runtime.h"

namespace level {

namespace {

// Where the structure side rests, in every style.
constexpr double rightSideX = -760;
constexpr double rightSideScale = 1.1;
// A swipe this long (or longer) turns the camera to the other side.
constexpr double longSwipe = 300;
// A left swipe counts only from a touch that began right of this x; a pan on the slingshot side
// only from one that began right of panStartX.
constexpr double swipeStartX = 300;
constexpr double panStartX = 270;
// The follow holds while the projectile's x lies strictly between these bounds.
constexpr double followFromX = 320;
constexpr double followOffsetX = 290;
// Past these the projectile has left the world.
constexpr double worldRightX = 2360;
constexpr double worldLeftX = 0;

// A linear camera tween to x (and a scale on both axes, when given).
eng::TweenSpec cameraMove(int64_t ms, double x, std::optional<double> scale, std::function<void()> onComplete) {
    return {.time = ms,
            .easing = eng::easing::linear,
            .to = {.x = x, .xScale = scale, .yScale = scale},
            .onComplete = std::move(onComplete)};
}

}  // namespace

void Level1::onEnterFrame() {
    if (!isPlaying || !projectile) return;
    // Follow.
    const double px = projectile->x();
    if (px > followFromX && px < style->tuning.followLimitX && !awaitingTap) worldGroup->setX(followOffsetX - px);
    // The right edge.
    if (!projectileIsHit && projectile->x() >= worldRightX) {
        projectileIsHit = true;
        stopTrail();
        endShot(false, "no");
    }
    // The left edge.
    if (!projectileIsHit && projectile->x() < worldLeftX) {
        stopTrail();
        projectileIsHit = true;
        endShot(false, "no");
    }
}

bool Level1::onStageTouch(const eng::TouchEvent& event) {
    const bool began = event.phase == eng::TouchPhase::began;
    if (began) {
        stageTouches.insert(event.id);
        panBackTouches.erase(event.id);  // an id used again is a new touch
    }
    // Tap to continue, or the early end check, come first.
    if (isPlaying && began) {
        if (awaitingTap)
            tapToContinue();
        else
            earlyEndCheck();
    }
    // A touch that began before startRound's pan back ended neither swipes nor pans, to its end:
    // the pan back runs on alone. (The tap to continue may just have started it.)
    if (panBackTween.pending()) panBackTouches.insert(event.id);
    if (isPlaying && !panBackTouches.contains(event.id)) moveCamera(event);
    if (event.phase == eng::TouchPhase::ended || event.phase == eng::TouchPhase::cancelled) {
        stageTouches.erase(event.id);
        panBackTouches.erase(event.id);
    }
    return false;
}

void Level1::moveCamera(const eng::TouchEvent& event) {
    const StyleTuning& tuning = style->tuning;
    // The swipe decision.
    if (event.phase == eng::TouchPhase::ended && canSwipe) {
        if (event.xStart > event.x && cameraSide == CameraSide::left && event.xStart > swipeStartX) {
            rt.console().line("Swiped left!");
            canSwipe = false;
            cameraTween.cancel();
            if (event.xStart - event.x >= longSwipe)
                cameraTween = rt.tween(worldGroup, cameraMove(200, rightSideX, rightSideScale, [this] { finishSwipeLeft(); }));
            else
                cameraTween = rt.tween(worldGroup, cameraMove(100, 0, std::nullopt, [this] { allowSwipes(); }));
        } else if (event.xStart < event.x && cameraSide == CameraSide::right) {
            rt.console().line("Swiped right!");
            canSwipe = false;
            cameraTween.cancel();
            if (event.x - event.xStart >= longSwipe)
                cameraTween = rt.tween(worldGroup, cameraMove(200, 0, 1, [this] { finishSwipeRight(); }));
            else
                cameraTween = rt.tween(worldGroup, cameraMove(100, tuning.swipeBackX, std::nullopt, [this] { allowSwipes(); }));
        }
    }
    // The drag pan; the scale stays. A swipe just started has cleared canSwipe.
    if (canSwipe) {
        if (cameraSide == CameraSide::left) {
            if (event.xStart > panStartX) worldGroup->setX(std::min(event.x - event.xStart, 0.0));
        } else {
            worldGroup->setX(std::max(event.x - event.xStart + tuning.dragClampX, tuning.dragClampX));
        }
    }
}

void Level1::finishSwipeLeft() {
    // After a launch the next round's pan back brings the camera to the slingshot, so a swipe
    // that lands in flight leaves the camera's side there.
    if (!shotLaunched) cameraSide = CameraSide::right;
    rt.timer(50, [this] { allowSwipes(); });
}

void Level1::finishSwipeRight() {
    cameraSide = CameraSide::left;
    rt.timer(50, [this] { allowSwipes(); });
}

void Level1::allowSwipes() {
    if (!shotLaunched) canSwipe = true;
}

}  // namespace level
