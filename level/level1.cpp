// The level scene's frame: the build (`new`), startLevel, clean, the best-score file and the
// key listener of the tutorial style.
#include "level/level1.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "classes/ParticleZindle.h"
#include "engine/audio.h"
#include "engine/documents.h"
#include "engine/runtime.h"

namespace level {

namespace {

// The best score as the file holds it: decimal digits, with any ASCII white space before and
// after them (a hand-edited "700000\n" is still the score). Nothing for anything else: empty or
// blank, a sign, a fraction, other characters, or more than a 64-bit count holds.
std::optional<int64_t> parseBestScore(std::string_view text) {
    const std::string_view space = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::unique_ptr<eng::Scene> makeLevel1Scene(app::App& app) { return std::make_unique<Level1>(app); }

Level1::Level1(app::App& a) : app(a), rt(a.runtime) {}

// Everything the build acquired is released by clean(); bodies and nodes belong to the engine.
Level1::~Level1() = default;

eng::GroupPtr Level1::create() {
    // The level's entry into `game`.
    app::Game& game = app.game;
    const int currentLevel = app.player.currentLevel;
    const app::LevelEntry* entry = game.entry(currentLevel);
    if (entry) {
        game.mode = entry->mode;
        game.style = entry->style;
        game.targetScore = entry->targetScore;
        if (game.mode == "moves") game.targetMoves = entry->targetMoves;
    }
    game.score = 0;
    game.moves = 0;
    game.level = currentLevel;

    // The four groups. worldGroup becomes the scene's view.
    eng::Display& display = rt.display();
    hudGroup = display.newGroup();
    worldGroup = display.newGroup();
    worldGroup->setX(-768);
    trailGroup = display.newGroup();
    piecesGroup = display.newGroup();

    // Adverts (every build starts the service again; their events are ignored) and the exit
    // notification.
    rt.platform().initAds("admob", BVT_AD_UNIT_ID, [](const std::string&) {});
    exitNotification = eng::Notification{"Brakel vs Tovin !", 1, "alarm.caf", {{"msg", "bar"}}, std::nullopt};

    // State with its initial values (the rest start as declared).
    movesLeft = game.targetMoves;

    // The style.
    style = entry ? findLevelStyle(game.style) : nullptr;
    if (!style) {
        // No record (levels 20 to 24) or a level outside the table: back to the menu next frame.
        rt.console().line(entry ? "no level style named " + game.style + "; back to the menu"
                                : "no level " + std::to_string(currentLevel) + "; back to the menu");
        rt.timer(0, [this] { rt.scenes().gotoScene("loadmainmenu"); });
        return worldGroup;
    }
    if (style->tuning.keyHandler) {
        // Stays registered after the scene ends, so it must not refer to this build.
        eng::Console& console = rt.console();
        rt.addKeyListener([&console](const eng::KeyEvent& event) { return onKey(console, event); }, true);
    }
    startLevel();
    return worldGroup;
}

void Level1::startLevel() {
    const StyleTuning& tuning = style->tuning;
    eng::PhysicsWorld& physics = rt.physics();
    // The engine's world never sleeps bodies.
    physics.start();
    physics.setDrawMode(tuning.drawMode);
    physics.setGravity(0, 11);
    // The world's parts, then the HUD.
    createBackground();
    createGround();
    createSlingshot();
    buildLayout();
    createHud();
    bestScore = parseBestScore(readDataFile(bestScoreStem + ".data")).value_or(0);
    // The particle engine's frame step runs after the level's own.
    stageTouchListener = rt.addStageTouchListener([this](const eng::TouchEvent& e) { return onStageTouch(e); });
    enterFrameListener = rt.addFrameListener([this] { onEnterFrame(); });
    systemListener = rt.addSystemListener([this](const eng::SystemEvent& e) { onSystemEvent(e); });
    particles::ParticleZindle* engine = app.particleEngine.get();
    particleListener = rt.addFrameListener([engine] { engine->enterFrame(); });
    // Not kept: the scene cannot be left before it fires.
    rt.timer(tuning.firstRoundDelay, [this] { startRound(); });
}

void Level1::clean() {
    if (!style) {
        // A build without a style made only its groups.
        hudGroup->removeSelf();
        trailGroup->removeSelf();
        piecesGroup->removeSelf();
        return;
    }
    // A drag in progress ends with the level.
    abandonDrag();
    rt.physics().stop();
    // The listeners of startLevel.
    stageTouchListener.cancel();
    enterFrameListener.cancel();
    systemListener.cancel();
    particleListener.cancel();
    // The HUD, last child first; the pause shade goes with it.
    if (hudGroup) {
        while (hudGroup->numChildren() > 0) hudGroup->child(hudGroup->numChildren() - 1)->removeSelf();
        hudGroup->removeSelf();
    }
    app.level.shadeRect.reset();
    if (trailGroup) trailGroup->removeSelf();
    if (piecesGroup) piecesGroup->removeSelf();
    // What may still be pending.
    greenPoofTween.cancel();
    cameraTween.cancel();
    nextStepTimer.cancel();
    tapHandTimer.cancel();
    disposeSounds();
}

void Level1::writeDataFile(const std::string& name, const std::string& text) {
    // Atomic; a file that cannot be written is left as it was (the first failed save of a run
    // prints one console line).
    rt.documents().writeText(name, text);
}

std::string Level1::readDataFile(const std::string& name) {
    // A file that cannot be read or holds no best score is kept aside and then counts as missing.
    app::DataFile file = app.utils.readUsableFile(
        name, [](const std::string& text) { return parseBestScore(text).has_value(); }, "no best score");
    if (file.state == app::FileState::usable) return file.text;
    // What is still in place (not a regular file, or not movable) is not overwritten.
    if (file.state == app::FileState::missing || file.state == app::FileState::keptAside)
        rt.documents().writeText(name, "0");
    return "0";
}

void Level1::disposeSounds() { rt.audio().stopAll(); }

bool Level1::onKey(eng::Console& console, const eng::KeyEvent& event) {
    console.line("'" + event.keyName + "' is " + eng::phaseName(event.phase));
    return true;
}

}  // namespace level
