// SDL and the libraries over it, shut down in order at the end of the program.
#pragma once

namespace eng {

// Make one before anything that uses SDL (the runtime, a window) and let it go last: its
// destructor shuts down SDL_ttf, SDL_mixer and SDL_image, then SDL itself, so nothing they
// allocated (the D-Bus connection of the window's session among them) is left behind.
class SdlLibraries {
public:
    SdlLibraries() = default;
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

}  // namespace eng
