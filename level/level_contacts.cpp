// Contacts and scoring: the projectile's collision listener, the post-collision listeners of the
// monsters and the breakable pieces, the points they give, setScore and formatThousands.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>

#include "app/math2.h"
#include "classes/ParticleZindle.h"
#include "engine/console.h"
#include "engine/easing.h"
#include "level/level1.h"

namespace level {

namespace {

constexpr int64_t firstContactPoints = 500;
constexpr double monsterBreakForce = 4.5;  // a monster goes above this force
constexpr double monsterPointsPerForce = 3000;
constexpr double piecePointsPerForce = 500;
// Keeps an absurd impulse from overflowing the score; real contacts stay far below it.
constexpr double maxPointsPerBreak = 1e15;

constexpr double scoreRestScale = 0.5;
constexpr double scoreRightEdge = eng::contentWidth - 15;
constexpr double scoreY = 43;
constexpr double burstDuration = 300;  // ms of each burst's link

bool isPieceTag(const std::string& tag) {
    return tag == "wood" || tag == "stone" || tag == "tomb" || tag == "monster";
}

// The points of a break: the force times the factor, rounded up to a whole number.
int64_t breakPoints(double factor, double force) {
    // Rounding up turns 500 * 5.001 = 2500.5 into 2501 points. The cap applies while the value is
    // still a double, because casting one beyond the range of int64_t is undefined.
    return static_cast<int64_t>(std::min(std::ceil(factor * force), maxPointsPerBreak));
}

// A blow counts when its force is a real number strictly above the threshold.
bool breaks(double force, double threshold) { return std::isfinite(force) && force > threshold; }

particles::ParticlePropsPatch monsterBurstProps() {
    return {.scaleStart = 1,
            .scaleVariation = 2,
            .velocityStart = 100,
            .velocityVariation = 400,
            .directionVariation = 360,
            .rotationStart = 0,
            .rotationVariation = 0,
            .alphaStart = 1,
            .fadeOutSpeed = -2,
            .fadeOutDelay = 400,
            .killOutsideScreen = false,
            .lifeTime = 1000,
            .imagePath = particles::FileList{"image/c2.png"},
            .imageWidth = 10,
            .imageHeight = 10};
}

particles::ParticlePropsPatch pieceBurstProps() {
    return {.scaleStart = 2,
            .scaleVariation = 2,
            .velocityStart = 100,
            .velocityVariation = 400,
            .velocityChange = -0.05,
            .directionVariation = 360,
            .rotationStart = 0,
            .rotationVariation = 460,
            .rotationChange = 30,
            .alphaStart = 0.91,
            .fadeInSpeed = 0.5,
            .fadeOutSpeed = -0.75,
            .fadeOutDelay = 350,
            .killOutsideScreen = false,
            .lifeTime = 1000,
            .imagePath = particles::FileList{"image/p2.png"},
            .imageWidth = 9,
            .imageHeight = 6,
            .autoOrientation = true};
}

}  // namespace

// The sound and the frame change answer each contact that begins, but the shot ends once:
// onEnterFrame tests and sets the same projectileIsHit when the projectile leaves the world, so
// whichever comes first ends the shot.
void Level1::onProjectileCollision(const eng::CollisionEvent& event) {
    if (event.phase != eng::CollisionPhase::began) return;
    app.play(app.sounds5, "impactSound");
    projectile->setFrame(3);
    if (projectileIsHit) return;  // a later contact of a shot that has ended
    stopTrail();
    projectileIsHit = true;
    const std::string otherName = event.other ? event.other->tag() : std::string();
    // A ball carries the tag "wood" in the kind table, so it counts as a piece too; a missing
    // other object leaves the name empty and gives "no".
    endShot(true, isPieceTag(otherName) ? "yes" : "no");
    setScore(app::math2::addSaturated(levelScore, firstContactPoints));
}

// isHit lets a monster score once. A force of exactly 4.5 is ignored, as is an infinite or NaN
// one; a force of 5 gives 3000 * 5 = 15000 points.
void Level1::onMonsterPostCollision(Piece& monster, const eng::PostCollisionEvent& event) {
    if (!breaks(event.force, monsterBreakForce) || monster.isHit) return;
    const auto& image = monster.image;
    app.play(app.sounds4, "monsterPoofSound");
    monster.isHit = true;
    rt.console().print("Monster destroyed! Force: ", event.force);
    image->setVisible(false);
    if (eng::Body* body = rt.physics().body(*image)) body->setEnabled(false);
    greenPoofTween.cancel();  // a flash-in still running stops where it is
    // The burst takes its place from the image, so it is prepared before removeSelf below;
    // startEmitter goes by the emitter's name, so it must follow.
    prepareBurst("pointLoopEm", worldGroup, image->x(), image->y(), "starPt", monsterBurstProps(), 500);
    app.particleEngine->startEmitter("pointLoopEm", true);
    --monstersLeft;
    showBonusLabel(image->x(), image->y());
    image->removeSelf();
    setScore(app::math2::addSaturated(levelScore, breakPoints(monsterPointsPerForce, event.force)));
}

// Differs from the monsters in that the threshold comes from the style, a breaking force of 6
// gives 500 * 6 = 3000 points, and monstersLeft stays as it is.
void Level1::onBlockPostCollision(Piece& piece, const eng::PostCollisionEvent& event) {
    if (!breaks(event.force, style->tuning.breakForce) || piece.isHit) return;
    const auto& image = piece.image;
    app.play(app.sounds4, "ballPoofSound");
    piece.isHit = true;
    rt.console().print("Monster destroyed! Force: ", event.force);
    image->setVisible(false);
    if (eng::Body* body = rt.physics().body(*image)) body->setEnabled(false);
    prepareBurst("LoopEm", worldGroup, image->x(), image->y(), "leafPt", pieceBurstProps(), 300);
    app.particleEngine->startEmitter("LoopEm", true);
    // The pieces share one greenPoof, so an earlier flash-in is stopped before the image moves
    // here. Without a greenPoof the piece still breaks and scores.
    greenPoofTween.cancel();
    showBonusLabel(image->x(), image->y());
    if (greenPoof) {
        greenPoof->setPosition(image->x(), image->y());
        greenPoof->setAlpha(0);
        greenPoof->setVisible(true);
        greenPoofTween = rt.tween(greenPoof, {.time = 50, .to = {.alpha = 1}, .onComplete = [this] { fadeGreenPoof(); }});
    }
    image->removeSelf();
    setScore(app::math2::addSaturated(levelScore, breakPoints(piecePointsPerForce, event.force)));
}

// Second half of the flash, after 50 ms of brightening. The image turns transparent but is not
// removed, so the next break can use it again.
void Level1::fadeGreenPoof() { rt.tween(greenPoof, {.time = 500, .to = {.alpha = 0}}); }

void Level1::showBonusLabel(double x, double y) {
    // The product is cut to an index: with four labels, 0.6 gives 2.4 and so 2. The upper bound
    // covers a fraction of exactly 1, which would point past the end; the list must not be empty.
    const auto pick = std::min<std::size_t>(static_cast<std::size_t>(rt.randomFraction() * bonusLabels.size()),
                                            bonusLabels.size() - 1);
    auto bonusLabel = rt.display().newText(bonusLabels[pick], x, y - 30, "Arial", 62, worldGroup);
    bonusLabel->setFillColor(1, 1, 1);
    bonusLabel->setAlpha(1);
    bonusLabel->setScale(0.2);
    rt.tween(bonusLabel, {.time = 600, .to = {.xScale = 1, .yScale = 1, .alpha = 1}});
    // Counts from the start of the 600 ms growth, so the label stands at full size for 200 ms
    // before it fades. The captured pointer keeps it alive until then.
    rt.timer(800, [this, bonusLabel] { fadeBonusLabel(bonusLabel); });
}

void Level1::fadeBonusLabel(const std::shared_ptr<eng::Text>& label) {
    rt.tween(label, {.time = 600,
                     .to = {.xScale = 0.2, .yScale = 0.2, .alpha = 0},
                     .onComplete = [label] { label->removeSelf(); }});
}

// Sets up a burst without starting it: the caller passes the same name to startEmitter, at once
// for a break, or after the star's flight in showResult. Emitter and particle type are created
// before attachParticleType joins them by name.
void Level1::prepareBurst(const std::string& emitterName, const eng::GroupPtr& group, double x, double y,
                          const std::string& typeName, const particles::ParticlePropsPatch& props, double rate) {
    auto& engine = *app.particleEngine;
    auto emitter = engine.newEmitter({.name = emitterName,
                                      .x = 0,
                                      .y = 0,
                                      .rotation = 0,
                                      .visible = true,
                                      .loop = false,
                                      .autoDestroy = false});
    emitter->setParentGroup(group);
    emitter->x = x;
    emitter->y = y;
    engine.newParticleType(typeName, props);
    engine.attachParticleType(emitterName, typeName, rate, burstDuration, 0);
}

// The score is stored before the text is checked, so it stays right once the text is gone.
// Negative values become 0.
void Level1::setScore(int64_t value) {
    levelScore = std::max<int64_t>(value, 0);
    if (!scoreText) return;  // a lost level has removed it
    scoreText->setText(formatThousands(levelScore));
    scoreText->setScale(scoreRestScale);
    // Half the shown width is taken off the right edge: a width of 400 gives 400 * 0.5 / 2 = 100.
    // This must follow setText, since the width changes with the digits.
    scoreText->setX(scoreRightEdge - scoreText->width() * scoreRestScale / 2);
    scoreText->setY(scoreY);
    rt.tween(scoreText, {.time = 300,
                         .easing = eng::easing::inOutElastic,
                         .to = {.xScale = 1.2, .yScale = 1.2, .alpha = 1},
                         .onComplete = [this] { shrinkScoreText(); }});
}

void Level1::shrinkScoreText() {
    if (!scoreText) return;
    scoredown = rt.tween(scoreText, {.time = 300, .to = {.xScale = scoreRestScale, .yScale = scoreRestScale}});
}

// Each pass puts one comma before the last three digits of the leading digit run, which then ends
// at that comma: "1234567" becomes "1234,567", then "1,234,567". A leading minus is skipped, so
// "-1234" becomes "-1,234"; fewer than four digits end the loop.
std::string Level1::formatThousands(const std::string& value) {
    std::string text = value;
    for (;;) {
        const std::size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
        std::size_t end = start;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end - start < 4) return text;
        text.insert(end - 3, 1, ',');
    }
}

std::string Level1::formatThousands(int64_t value) { return formatThousands(std::to_string(value)); }

}  // namespace level
