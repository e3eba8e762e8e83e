#include "app/app.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/player_profile.h"
#include "app/scene_registry.h"
#include "classes/ParticleZindle.h"
#include "engine/console.h"
#include "engine/documents.h"
#include "engine/platform_services.h"
#include "level/level_records.h"

namespace app {

namespace {

enum class SoundKind { sound, stream };

struct BankEntry {
    SoundBank App::*bank;
    const char* key;
    const char* file;
    SoundKind kind;
};

// Every sound of the game, bank after bank in loading order.
constexpr BankEntry soundTable[] = {
    {&App::sounds1, "tapSound", "tapsound.ogg", SoundKind::sound},
    {&App::sounds, "newRoundSound", "newround.ogg", SoundKind::sound},
    {&App::sounds, "youLoseSound", "youlose.ogg", SoundKind::sound},
    {&App::sounds, "start", "start.ogg", SoundKind::sound},
    {&App::sounds, "stretch", "stretch.ogg", SoundKind::sound},
    {&App::sounds, "backgroundSound", "rainsound.ogg", SoundKind::stream},
    {&App::sounds, "youWin", "TimeToScore.ogg", SoundKind::sound},
    {&App::sounds, "backgroundPlaySound", "sound1.ogg", SoundKind::stream},
    {&App::sounds2, "blastOffSound", "blastoff.wav", SoundKind::sound},
    {&App::sounds2, "youWinSound2", "special2Appear.ogg", SoundKind::sound},
    {&App::sounds3, "ghostPoofSound", "ghostpoof.ogg", SoundKind::sound},
    {&App::sounds4, "monsterPoofSound", "monsterpoof.ogg", SoundKind::sound},
    {&App::sounds4, "ballPoofSound", "Explosion1.ogg", SoundKind::sound},
    {&App::sounds5, "impactSound", "impact.ogg", SoundKind::sound},
    {&App::sounds6, "weeSound", "wee.ogg", SoundKind::sound},
};

// The documents files the game writes: the profile and each level style's best score.
std::vector<std::string> savedFileNames() {
    std::vector<std::string> names{"player"};
    for (const auto& [name, style] : level::levelStyles()) {
        std::string file = std::string(style->layout.bestScoreStem) + ".data";
        if (std::find(names.begin(), names.end(), file) == names.end()) names.push_back(std::move(file));
    }
    return names;
}

}  // namespace

App::App(eng::Runtime& rt)
    : runtime(rt),
      utils(rt),
      particleEngine(std::make_unique<particles::ParticleZindle>(
          rt.display(), rt.console(), [&rt] { return rt.now(); }, [&rt] { return rt.random()(); })) {}

App::~App() = default;

void App::play(const SoundBank& bank, const std::string& key, std::optional<int> channel, int loops,
               int fadeInMs) {
    auto it = bank.find(key);
    if (it == bank.end()) return;
    runtime.audio().play(it->second, eng::PlayOptions{channel, loops, fadeInMs});
}

bool App::start() {
    // One game a data folder: a second one would save what it read over what the first saves.
    // Refused, it changes nothing there.
    const std::filesystem::path& folder = runtime.documents().dir();
    folderLock.emplace(folder);
    if (folderLock->status() == eng::FolderLock::Status::busy) {
        runtime.console().print("already in use by another game", folder.string());
        return false;
    }
    if (folderLock->status() == eng::FolderLock::Status::unavailable)
        runtime.console().print("cannot lock against other games", folder.string(), folderLock->error());
    runtime.platform().hideStatusBar();
    // Cancelling an empty or finished timer handle, and removing an absent or removed display
    // object, do nothing in the engine; removing a node also ends the frame listeners it owns.
    // The scene manager with the game's scenes; utils, buttons and sprites come with App and the engine.
    registerScenes(*this);
    // The group that holds the scene manager's view.
    rootGroup = runtime.display().newGroup();
    game = makeGame();
    defaultPlayer = Player{};
    // What a save killed in an earlier run left behind goes before anything is saved.
    runtime.documents().removeStaleTemporaries(savedFileNames());
    // The saved profile, or the default one saved in its place.
    loadProfile();
    loadSoundBanks();
    // soundVolume is read here only, once a run.
    runtime.audio().setMasterVolume(player.soundVolume);
    // The background stream loops on channel 1, fading in over 5 s.
    play(sounds, "backgroundSound", 1, -1, 5000);
    openFirstScene();
    return true;
}

void App::loadProfile() {
    LoadedTable stored = utils.readTable("player");
    std::optional<Player> loaded = stored.table ? profileFromJson(*stored.table) : std::nullopt;
    if (loaded) {
        player = *loaded;
        return;
    }
    player = defaultPlayer;
    // The default goes over a missing or outdated profile, or where a damaged one was kept
    // aside; what is still in place (not a regular file, or not movable) is not overwritten.
    if (stored.file == FileState::leftInPlace || stored.file == FileState::stuck) return;
    utils.saveTable(profileToJson(player), "player");  // a failed save is ignored
}

void App::loadSoundBanks() {
    eng::Audio& audio = runtime.audio();
    for (const BankEntry& entry : soundTable)
        (this->*entry.bank)[entry.key] =
            entry.kind == SoundKind::sound ? audio.loadSound(entry.file) : audio.loadStream(entry.file);
}

void App::openFirstScene() {
    rootGroup->insert(runtime.scenes().view());
    runtime.scenes().gotoScene("loadmainmenu");
}

}  // namespace app
