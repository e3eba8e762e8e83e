#include "engine/sdl_libraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace eng {

SdlLibraries::~SdlLibraries() {
    // Each Fonts pairs its own TTF_Init and TTF_Quit; this is only the last word.
    while (TTF_WasInit() > 0) TTF_Quit();
    Mix_Quit();
    IMG_Quit();
    SDL_Quit();
}

}  // namespace eng
