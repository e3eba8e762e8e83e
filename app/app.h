// App: the one object that owns the shared state of the game (there are no mutable globals).
// Scenes receive App& and reach the engine through `runtime`.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/game_state.h"
#include "app/utils.h"
#include "engine/audio.h"
#include "engine/folder_lock.h"
#include "engine/runtime.h"

namespace particles {
class ParticleZindle;
}

namespace app {

// A sound bank: key -> loaded sound, loaded once at start-up and kept for the run.
using SoundBank = std::map<std::string, eng::SoundId>;

// Values of the level scene that outlive one build of it.
struct LevelShared {
    // The pause shade of the running level; the level-select grid's close button forgets it.
    eng::NodePtr shadeRect;
    // The rate-prompt counter of the last result screen (1 or 3).
    int timesRun = 0;
};

class App {
public:
    explicit App(eng::Runtime& runtime);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The start-up script: takes the data folder for this game, builds the state, removes what
    // saves killed in an earlier run left behind, loads or creates the profile, loads the sound
    // banks, starts the music and opens the first scene. Runs once. False, having changed nothing
    // and printed one line, when another game holds the data folder: this game must end.
    bool start();

    // Plays the sound `key` of `bank` (the bank that holds it) on `channel` (empty: any free one).
    void play(const SoundBank& bank, const std::string& key, std::optional<int> channel = std::nullopt,
              int loops = 0, int fadeInMs = 0);

    // Start-up steps: `player` from the file "player", or the default profile saved under that
    // name; the seven sound banks; the scene manager's view into rootGroup and "loadmainmenu".
    void loadProfile();
    void loadSoundBanks();
    void openFirstScene();

    eng::Runtime& runtime;
    Game game;
    Player player;
    Player defaultPlayer;
    Utils utils;
    SoundBank sounds, sounds1, sounds2, sounds3, sounds4, sounds5, sounds6;
    std::unique_ptr<particles::ParticleZindle> particleEngine;
    eng::GroupPtr rootGroup;
    // "slide.ogg" of the intro splash, loaded at its first showing and kept.
    std::optional<eng::SoundId> slideSound;
    LevelShared level;
    // The data folder's lock, taken first by start() and held for the rest of the run.
    std::optional<eng::FolderLock> folderLock;
};

}  // namespace app
