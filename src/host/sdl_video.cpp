/*
 * Sets the framebuffer hint before starting SDL's video, and shuts down all of SDL at destruction.
 */
#include "host/sdl_video.h"

#include <SDL2/SDL.h>

namespace host {

SdlVideo::SdlVideo() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  up_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SdlVideo::~SdlVideo() {
  if (up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

}  // namespace host
