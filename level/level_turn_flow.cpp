// Turn flow: what follows the end of a shot. A move is spent; after a contact the projectile
// lies, vanishes and the level waits for a tap while a hand blinks; after a miss it goes on by
// itself. Also the two branches of the stage listener for a touch that begins and the one rule
// that opens the result screen.
#include <algorithm>
#include <cstddef>

#include "classes/ParticleZindle.h"
#include "level/level1.h"

namespace level {

namespace {

constexpr int pieceHitPoofDelay = 1200;  // ms from a contact with a piece to the vanishing
constexpr int vanishToTapDelay = 800;    // ms from the vanishing to the wait for the tap
constexpr int tapHandBlinkPeriod = 350;  // ms
constexpr int missDelay = 300;           // ms from leaving the world to the next round or result
constexpr double dimmedIconAlpha = 0.3;

particles::ParticlePropsPatch vanishingBurstProps() {
    return {.scaleStart = 1,
            .scaleVariation = 1,
            .velocityStart = 100,
            .velocityVariation = 60,
            .directionVariation = 360,
            .rotationStart = 0,
            .rotationVariation = 0,
            .alphaStart = 1,
            .fadeOutSpeed = -2,
            .fadeOutDelay = 150,
            .killOutsideScreen = false,
            .lifeTime = 1000,
            .imagePath = particles::FileList{"image/c2.png"},
            .imageWidth = 10,
            .imageHeight = 10};
}

}  // namespace

void Level1::endShot(bool hitSomething, const std::string& hitPiece) {
    movesLeft = std::max(movesLeft - 1, 0);
    for (std::size_t i = 0; i < lifeIcons.size(); ++i) {
        if (static_cast<int>(i) + 1 > movesLeft && lifeIcons[i]) lifeIcons[i]->setAlpha(dimmedIconAlpha);
    }
    const bool levelOver = movesLeft == 0 || monstersLeft < 1;

    if (hitSomething) {
        // The decision waits for the tap; the projectile lies where it is until it vanishes.
        const int delay = hitPiece == "yes" ? pieceHitPoofDelay : style->tuning.groundHitPoofDelay;
        nextStepTimer = rt.timer(delay, [this] { poofProjectile(); });
        return;
    }

    stopProjectile();
    // A miss's outcome is fixed now, from the values of this moment.
    const bool monstersStanding = monstersLeft > 0;
    nextStepTimer = rt.timer(missDelay, [this, levelOver, monstersStanding] {
        if (!levelOver) {
            startRound();
        } else {
            openResult(monstersStanding ? "no" : "yes");
        }
    });
}

void Level1::stopProjectile() {
    if (eng::Body* body = rt.physics().body(*projectile)) {
        body->setLinearVelocity(0, 0);
        body->setType(eng::BodyType::staticBody);
        body->setEnabled(false);
    }
    projectile->setVisible(false);
    projectile->setRotation(0);
}

void Level1::poofProjectile() {
    stopProjectile();
    app.play(app.sounds3, "ghostPoofSound", 1);
    prepareBurst("pointLoopEm", worldGroup, projectile->x(), projectile->y(), "starPt", vanishingBurstProps(), 500);
    app.particleEngine->startEmitter("pointLoopEm", true);
    nextStepTimer = rt.timer(vanishToTapDelay, [this] {
        awaitingTap = true;
        startTapHandBlink();
    });
}

void Level1::startTapHandBlink() {
    tapHandTimer = rt.timer(tapHandBlinkPeriod, [this] { toggleTapHand(); }, 0);
}

void Level1::toggleTapHand() { tapHand->setVisible(!tapHand->isVisible()); }

void Level1::tapToContinue() {
    awaitingTap = false;
    tapHandTimer.cancel();
    tapHand->setVisible(false);
    // Monsters that fell after the shot ended count.
    if (!endLevelIfDecided()) startRound();
}

void Level1::earlyEndCheck() {
    tapHandTimer.cancel();
    tapHand->setVisible(false);
    endLevelIfDecided();
}

bool Level1::endLevelIfDecided() {
    if (movesLeft < 1) {
        openResult(monstersLeft < 1 ? "yes" : "no");
        return true;
    }
    if (monstersLeft < 1) {
        openResult("yes");
        return true;
    }
    return false;
}

void Level1::openResult(const std::string& outcome) {
    if (resultShown) return;
    // Nothing pending may run under the result screen: no vanishing, wait for the tap, next
    // round or second result, and no reset or re-arming of a round already started.
    nextStepTimer.cancel();
    round.cancel();
    enableShotTimer.cancel();
    showResult(outcome);
}

}  // namespace level
