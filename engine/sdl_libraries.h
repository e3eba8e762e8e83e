// SDL and the libraries over it, shut down in order at the end of the program.
#pragma once

namespace eng {

// Make one before anything that uses SDL (the runtime, a window) and let it go last: its
// destructor shuts down SDL_mixer and SDL_image, then SDL itself (its subsystems, the X display
// and its D-Bus connections), so nothing they hold is left behind. SDL_ttf goes with the last
// Fonts, which pairs its own init and quit.
class SdlLibraries {
public:
    SdlLibraries() = default;
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

}  // namespace eng
