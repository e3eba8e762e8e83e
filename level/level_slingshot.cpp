// Rounds, the slingshot and its projectile: putting the projectile back, arming the shot, the
// drag between the two bands, the launch and the dotted trail.
#include "level/level1.h"

#include "engine/easing.h"
#include "engine/runtime.h"

namespace level {

namespace {

constexpr double H = eng::contentHeight;
constexpr double restX = 210, restY = H - 250;
// The band start point is chosen by the projectile's place relative to this point.
constexpr double bandPivotX = 105, bandPivotY = H - 305;
// The launch force is launchForceFactor times the release point's offset from this point.
constexpr double launchPointX = 270, launchPointY = H - 270;

eng::Vec2 bandStart(double x, double y) {
    if (x == bandPivotX || y == bandPivotY) return {x - 25, y - 4};
    if (y < bandPivotY) return x < bandPivotX ? eng::Vec2{x - 15, y - 10} : eng::Vec2{x + 25, y - 10};
    return {x - 15, y + 10};
}

// A linear tween of the tutorial finger's x.
eng::TweenSpec fingerMove(int64_t ms, double x, std::function<void()> onComplete) {
    return {.time = ms, .to = {.x = x}, .onComplete = std::move(onComplete)};
}

}  // namespace

void Level1::createSlingshot() {
    eng::Display& display = rt.display();
    const StyleTuning& tuning = style->tuning;
    // Hidden until the first round puts it on the slingshot.
    projectile = display.newSprite({"ghost1-waiting.png", "ghost1.png", "ghost1-destroyed.png"}, 106, 120);
    projectile->setPosition(200, H - 370);
    projectile->setVisible(false);
    projectileIsHit = false;
    trailNum = 0;
    projectile->setRotation(0);
    projectile->setFrame(1);
    // The body, static until the launch, with its damping.
    eng::BodyDef def;
    def.type = eng::BodyType::staticBody;
    def.radius = tuning.projectileRadius;
    def.density = 1.7;
    def.bounce = 0;
    def.friction = 0.15;
    def.bullet = true;
    def.linearDamping = tuning.projectileDamping;
    def.angularDamping = 0.8;
    eng::Body* body = rt.physics().addBody(projectile, def);
    strutFront = display.newImage("images/slingshot_strut_front.png");
    strutFront->setScale(0.8);
    strutFront->setPosition(170, H - 155);
    strutBack = display.newImage("images/slingshot_strut_back.png");
    strutBack->setScale(0.8);
    strutBack->setPosition(240, H - 155);
    if (body) body->setCollisionListener([this](const eng::CollisionEvent& e) { onProjectileCollision(e); });
    // Flashed where a piece breaks.
    greenPoof = display.newImage("greenpoof.png", 80, 70);
    greenPoof->setAlpha(1);
    greenPoof->setVisible(false);
    // Back to front: the trail, the back strut, the projectile, the front strut.
    worldGroup->insert(trailGroup);
    worldGroup->insert(strutBack);
    worldGroup->insert(projectile);
    worldGroup->insert(strutFront);
    projectile->setTouchListener([this](const eng::TouchEvent& e) { return onProjectileTouch(e); });
    worldGroup->insert(greenPoof);
}

void Level1::startRound() {
    if (!projectile || projectile->removed()) return;
    if (worldGroup->x() < 0) {
        // Never cancelled; the touches already on the stage move no camera until they end.
        panBackTween = rt.tween(worldGroup, {.time = 1000, .easing = eng::easing::inOutExpo, .to = {.x = 0}});
        panBackTouches = stageTouches;
        fallTween = rt.tween(worldGroup, {.time = 500, .to = {.xScale = 1, .yScale = 1}});
        round = rt.timer(50, [this] { resetProjectile(); });
    } else {
        worldGroup->setX(0);
        resetProjectile();
    }
}

void Level1::resetProjectile() {
    // A new round: the camera may move again and nothing of the last shot is pending.
    canSwipe = true;
    awaitingTap = false;
    nextStepTimer.cancel();
    shotArmed = false;
    shotLaunched = false;
    // A projectile still moving (a shot that ended in the air) is stopped first.
    eng::Body* body = rt.physics().body(*projectile);
    if (body) {
        body->setType(eng::BodyType::staticBody);
        body->setLinearVelocity(0, 0);
        body->setAngularVelocity(0);
    }
    projectile->setPosition(restX, restY);
    projectile->setRotation(0);
    projectile->setVisible(true);
    if (body) body->setEnabled(true);
    projectile->setFrame(1);
    app.play(app.sounds, "newRoundSound", 1);
    // Kept, so that opening the result screen meanwhile can cancel it.
    enableShotTimer = rt.timer(600, [this] { enableShot(); });
}

void Level1::enableShot() {
    const StyleTuning& tuning = style->tuning;
    // At the projectile's world x and y, used as stage coordinates: after a pan back the world
    // may not have reached x 0 yet, and the burst is placed where those numbers fall on the stage.
    std::shared_ptr<eng::Burst> burst = eng::newBurst(rt, {.look = tuning.sparkPreset,
                                                           .x = projectile->x(),
                                                           .y = projectile->y(),
                                                           .count = tuning.sparkCount,
                                                           .angleFrom = 0,
                                                           .angleTo = 360,
                                                           .angleStep = 92,
                                                           .gravity = false,
                                                           .orientToTravel = true,
                                                           .group = nullptr});
    burst->start();
    rt.timer(200, [burst] { burst->stop(); });
    // Armed: the next touch on the projectile takes it.
    isPlaying = true;
    projectileIsHit = false;
    shotArmed = true;
    // One finger and one chain at a time.
    if (tuning.tutorialFinger && levelScore <= 1) {
        ketter.cancel();
        if (helpFinger) helpFinger->removeSelf();
        helpFinger = rt.display().newImage("finger.png", 160, 480, worldGroup);
        helpFinger->setPosition(250, 780);
        helpFinger->setRotation(-5);
        helpFinger->setVisible(true);
        moveFingerToRest();
    }
    // Pausing is possible only while a shot is armed.
    if (pauseButton) {
        pauseButton->setVisible(true);
        pauseButton->isActive = true;
    }
}

void Level1::moveFingerToRest() {
    if (!helpFinger) return;
    ketter = rt.tween(helpFinger, fingerMove(600, 250, [this] { moveFingerToPull(); }));
}

void Level1::moveFingerToPull() {
    if (!helpFinger) return;
    ketter = rt.tween(helpFinger, fingerMove(200, 10, [this] { moveFingerToRest(); }));
}

bool Level1::onProjectileTouch(const eng::TouchEvent& event) {
    if (!isPlaying) return false;
    eng::Body* body = rt.physics().body(*projectile);
    switch (event.phase) {
        case eng::TouchPhase::began: {
            // Only an armed shot on the slingshot is taken: not before enableShot, not in flight.
            if (!shotArmed || isFocus) return false;
            app.play(app.sounds, "stretch");
            ketter.cancel();
            if (style->tuning.tutorialFinger && helpFinger) {
                helpFinger->removeSelf();
                helpFinger.reset();
            }
            rt.setFocus(projectile, event.id);
            isFocus = true;
            focusTouchId = event.id;
            if (body) {
                body->setType(eng::BodyType::kinematicBody);
                body->setLinearVelocity(0, 0);
                body->setAngularVelocity(0);
            }
            break;
        }
        case eng::TouchPhase::moved: {
            if (!isFocus || event.id != focusTouchId) return false;
            // The bands are drawn again on every move, from where the projectile is before it.
            removeBands();
            const eng::Vec2 start = bandStart(projectile->x(), projectile->y());
            eng::Display& display = rt.display();
            myLineBack = display.newLine(start.x, start.y, 229, H - 260, worldGroup);
            myLineBack->setStrokeColor(0.3, 0.1, 0);
            myLineBack->setStrokeWidth(10);
            myLine = display.newLine(start.x, start.y, 180, H - 255, worldGroup);
            myLine->setStrokeColor(0.2, 0.1, 0.1);
            myLine->setStrokeWidth(12);
            // Back to front: back strut, back band, projectile, front strut, front band.
            strutBack->toFront();
            myLineBack->toFront();
            projectile->toFront();
            strutFront->toFront();
            myLine->toFront();
            // The follow box, each axis on its own, strict bounds.
            if (event.y > H - 450 && event.y < H - 150) projectile->setY(event.y);
            if (event.x > 40 && event.x < 280) projectile->setX(event.x);
            break;
        }
        case eng::TouchPhase::ended:
        case eng::TouchPhase::cancelled: {
            if (!isFocus || event.id != focusTouchId) return false;
            shotArmed = false;
            launchEffects();
            rt.releaseFocus(event.id);
            isFocus = false;
            removeBands();
            // The force comes from the release point, not from the projectile's place.
            if (body) {
                body->setType(eng::BodyType::dynamicBody);
                // A release point that is no number gives a force the body refuses: the projectile
                // just drops.
                body->applyForce((launchPointX - event.x) * launchForceFactor, (launchPointY - event.y) * launchForceFactor,
                                 projectile->x(), projectile->y());
                body->setFixedRotation(true);
            }
            break;
        }
    }
    return false;
}

void Level1::launchEffects() {
    const std::optional<int> channel = style->tuning.launchSoundChannel;
    app.play(app.sounds6, "weeSound", channel);
    // No stage touch moves the camera until the next round.
    canSwipe = false;
    shotLaunched = true;
    // The last shot's dots, the last one first.
    while (trailGroup->numChildren() > 0) trailGroup->child(trailGroup->numChildren() - 1)->removeSelf();
    // Held, so that a shot that ends within these 50 ms starts no trail.
    trailStartTimer = rt.timer(50, [this] { startTrail(); });
    app.play(app.sounds2, "blastOffSound", channel);
    projectile->setFrame(2);
    if (pauseButton) {
        pauseButton->setVisible(false);
        pauseButton->isActive = false;
    }
}

void Level1::startTrail() { trailTimer = rt.timer(50, [this] { dropTrailDot(); }, 50); }

void Level1::stopTrail() {
    trailStartTimer.cancel();
    trailTimer.cancel();
}

void Level1::dropTrailDot() {
    auto dot = rt.display().newCircle(projectile->x(), projectile->y(), trailNum == 0 ? 4.5 : 3.5, trailGroup);
    dot->setFillColor(1, 1, 1, 1);
    trailNum = 1 - trailNum;
}

void Level1::removeBands() {
    if (!myLine) return;
    myLine->removeSelf();
    myLineBack->removeSelf();
    myLine.reset();
    myLineBack.reset();
}

void Level1::abandonDrag() {
    if (!isFocus) return;
    rt.releaseFocus(focusTouchId);
    isFocus = false;
    removeBands();
    if (eng::Body* body = rt.physics().body(*projectile)) {
        body->setType(eng::BodyType::staticBody);
        body->setLinearVelocity(0, 0);
        body->setAngularVelocity(0);
    }
    projectile->setPosition(restX, restY);
    projectile->setRotation(0);
}

}  // namespace level
