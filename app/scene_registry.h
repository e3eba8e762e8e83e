// The game's scenes by name, registered with the engine's scene manager at start-up.
#pragma once

namespace app {

class App;

// Registers "loadmainmenu", "mainmenu", "storylevel", "loadlevel1" and "level1".
void registerScenes(App& app);

}  // namespace app
