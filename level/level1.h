// The level scene "level1": one build plays one level of the style named by game.style. Every
// style runs this same body; styles differ only in their LevelStyle record.
//
// The member functions are spread over files by subject:
//   level1.cpp          the frame: new (create), startLevel, clean, best-score file, key listener
//   level_world.cpp     createBackground, createGround, buildLayout, raiseLayers
//   level_slingshot.cpp rounds, slingshot, drag and launch, trail
//   level_camera.cpp    camera follow, out-of-world test, stage touches (swipes, pans)
//   level_contacts.cpp  contact listeners, points, setScore, formatThousands
//   level_turn_flow.cpp endShot, the poof, the tap hand, tap to continue, the end check
//   level_hud.cpp       createHud, pause, pause menu, quit alert, suspend, exit notification
//   level_result.cpp    showResult and its buttons
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/burst.h"
#include "engine/button.h"
#include "engine/display.h"
#include "engine/handle.h"
#include "engine/physics_world.h"
#include "engine/platform_services.h"
#include "engine/scene_manager.h"
#include "level/level_records.h"

namespace particles {
struct ParticlePropsPatch;
}

namespace level {

// Makes the scene for the scene manager's registry.
std::unique_ptr<eng::Scene> makeLevel1Scene(app::App& app);

enum class CameraSide { left, right };

// One piece of the built layout.
struct Piece {
    const PieceSpec* spec = nullptr;
    std::shared_ptr<eng::Image> image;
    bool hasIsHit = false;  // monsters and breakable pieces
    bool isHit = false;
};

class Level1 : public eng::Scene {
public:
    explicit Level1(app::App& app);
    ~Level1() override;

    // ---- frame ----
    eng::GroupPtr create() override;  // `new`
    void clean() override;
    void startLevel();
    void writeDataFile(const std::string& name, const std::string& text);
    std::string readDataFile(const std::string& name);
    void disposeSounds();
    // The key listener of a style with `keyHandler`: prints the key and consumes every key event,
    // the back key's included. Static, since the listener outlives the build that registered it.
    static bool onKey(eng::Console& console, const eng::KeyEvent& event);

    // ---- world ----
    void createBackground();
    void createGround();
    void buildLayout();
    void raiseLayers();

    // ---- rounds, slingshot and launch ----
    void createSlingshot();
    void startRound();
    void resetProjectile();
    void enableShot();
    void moveFingerToRest();
    void moveFingerToPull();
    bool onProjectileTouch(const eng::TouchEvent& event);
    void launchEffects();
    void startTrail();
    void dropTrailDot();
    // Ends the current shot's trail: its first 50 ms timer and trailTimer are cancelled.
    void stopTrail();
    // Ends a drag in progress when play stops (pause, suspend, result, clean): focus released,
    // bands removed, the projectile back at rest.
    void abandonDrag();
    // Removes both bands when they exist.
    void removeBands();

    // ---- camera and stage touches ----
    void onEnterFrame();
    bool onStageTouch(const eng::TouchEvent& event);
    // The swipe decision and then the drag pan, for a stage touch that may move the camera.
    void moveCamera(const eng::TouchEvent& event);
    void finishSwipeLeft();
    void finishSwipeRight();
    // Sets canSwipe true again at a swipe's end, unless a shot was launched since the last
    // resetProjectile: from a launch until the next reset no stage touch moves the camera.
    void allowSwipes();

    // ---- contacts and scoring ----
    void onProjectileCollision(const eng::CollisionEvent& event);
    void onMonsterPostCollision(Piece& monster, const eng::PostCollisionEvent& event);
    void onBlockPostCollision(Piece& piece, const eng::PostCollisionEvent& event);
    void setScore(int64_t value);
    static std::string formatThousands(const std::string& value);
    static std::string formatThousands(int64_t value);
    // What a break shows: the floating bonus label, the green poof and the score's pulse.
    void showBonusLabel(double x, double y);
    void fadeBonusLabel(const std::shared_ptr<eng::Text>& label);
    void fadeGreenPoof();
    void shrinkScoreText();
    // The first steps of every burst of the level: the emitter `emitterName` in `group` at
    // (x, y), the particle type `typeName` with `props`, linked at `rate` per second for 300 ms.
    // The caller starts the emitter.
    void prepareBurst(const std::string& emitterName, const eng::GroupPtr& group, double x, double y,
                      const std::string& typeName, const particles::ParticlePropsPatch& props, double rate);

    // ---- turn flow ----
    void endShot(bool hitSomething, const std::string& hitPiece);
    void poofProjectile();
    void startTapHandBlink();
    void toggleTapHand();
    // The two branches of onStageTouch for a touch that begins.
    void tapToContinue();
    void earlyEndCheck();
    // The one rule that opens the result screen.
    void openResult(const std::string& outcome);
    // The projectile stops where it is: no velocity, static, body off, hidden, rotation 0.
    void stopProjectile();
    // The end check: opens the result when no move or no monster is left; true if it did.
    bool endLevelIfDecided();

    // ---- HUD, pause and suspend ----
    void createHud();
    void onPauseRelease(const eng::ButtonEvent& event);
    void onPauseMenuRelease(const eng::ButtonEvent& event);
    void onQuitAlert(int index);
    void onSystemEvent(const eng::SystemEvent& event);
    // Pause (button or suspend): play stops, the shade (made with this geometry when there is
    // none) and the pause-menu button show. Resume undoes it and removes the shade.
    void pauseLevel(double shadeX, double shadeY, double shadeWidth, double shadeHeight);
    void resumeLevel();

    // ---- result screen ----
    void showResult(const std::string& outcome);
    // The result screen's buttons and fade-ins, and the rate prompt's answer.
    void onMenuRelease(const eng::ButtonEvent& event);
    void onRestartRelease(const eng::ButtonEvent& event);
    void onNextRelease(const eng::ButtonEvent& event);
    void onFacebookRelease(const eng::ButtonEvent& event);
    void gotoLevel(int levelNumber, bool withAdvert);
    void fadeInResultButtons();
    void fadeInNextButton();
    void onRateAlert(int index);

    // ---- state (each build has its own) ----
    app::App& app;
    eng::Runtime& rt;
    const LevelStyle* style = nullptr;  // nullptr for a level without a style record

    eng::GroupPtr hudGroup, worldGroup, trailGroup, piecesGroup;

    bool isPlaying = false;
    bool awaitingTap = false;
    eng::TimerHandle nextStepTimer;
    CameraSide cameraSide = CameraSide::left;
    bool canSwipe = true;
    eng::TweenHandle cameraTween;
    // startRound's pan back to x 0, and the stage touches in progress. A touch that began before
    // the pan back ended (its id is in panBackTouches) moves no camera, to its end.
    eng::TweenHandle panBackTween;
    std::set<int> stageTouches, panBackTouches;
    int movesLeft = 0;
    int64_t levelScore = 0;
    int64_t bestScore = 0;
    int monstersLeft = 0;
    std::string bestScoreStem;
    eng::TimerHandle trailTimer;
    eng::TimerHandle trailStartTimer;  // the 50 ms from the launch to startTrail
    eng::TweenHandle greenPoofTween;
    eng::TimerHandle tapHandTimer;

    // Constants shared by the body.
    static constexpr double launchForceFactor = 200;
    static constexpr std::array<const char*, 5> bonusLabels{"200", "50", "100", "150", "300"};

    // World objects.
    std::shared_ptr<eng::Image> backgroundLeft, backgroundRight, groundTile1, groundTile2, groundObject3;
    std::vector<std::shared_ptr<Piece>> pieces;
    double position = 0, xShape = 0, yShape = 0;

    // Slingshot and projectile.
    std::shared_ptr<eng::Sprite> projectile;
    bool projectileIsHit = false;  // the projectile's `isHit`
    int trailNum = 0;
    bool isFocus = false;
    bool shotArmed = false;  // the projectile takes a touch only from enableShot to its launch
    bool shotLaunched = false;  // from a launch until the next resetProjectile
    int focusTouchId = 0;
    std::shared_ptr<eng::Image> strutBack, strutFront, greenPoof;
    std::shared_ptr<eng::Line> myLineBack, myLine;
    std::shared_ptr<eng::Image> helpFinger;
    eng::TweenHandle ketter, fallTween;
    eng::TimerHandle round;
    // The 600 ms step from resetProjectile to enableShot (resetProjectile stores it): opening
    // the result cancels it with `round`, so nothing re-arms the shot under the result screen.
    eng::TimerHandle enableShotTimer;

    // HUD.
    std::array<std::shared_ptr<eng::Image>, 4> lifeIcons;
    std::shared_ptr<eng::Text> scoreText;
    std::shared_ptr<eng::Image> tapHand;
    std::shared_ptr<eng::Button> pauseButton, pauseMenuButton;
    eng::TweenHandle scoredown;
    eng::Notification exitNotification;

    // Result screen.
    std::shared_ptr<eng::Image> star, star2, star3, resultBanner;
    std::shared_ptr<eng::RectShape> resultOverlay;
    std::shared_ptr<eng::Button> menuButton, restartButton, nextButton, facebookButton;
    std::shared_ptr<eng::Text> bestScoreText;
    bool resultShown = false;

    // Listeners registered by startLevel and removed by clean.
    eng::ListenerHandle stageTouchListener, enterFrameListener, systemListener, particleListener;
};

}  // namespace level
