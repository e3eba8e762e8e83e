#include "engine/sdl_libraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

namespace eng {

SdlLibraries::~SdlLibraries() {
    // SDL_ttf is not here: each Fonts pairs its own TTF_Init and TTF_Quit.
    Mix_Quit();
    IMG_Quit();
    SDL_Quit();
}

}  // namespace eng
