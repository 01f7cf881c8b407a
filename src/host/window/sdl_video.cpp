#include "host/window/sdl_video.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

namespace host {

namespace {

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

SdlVideo::SdlVideo() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Unless a driver is named, only those that show a window on a screen are tried; Wayland's
  // socket lives in XDG_RUNTIME_DIR, so without either there is none to find (and the Wayland
  // library would say so on stderr).
  if (!named("SDL_VIDEODRIVER")) {
    const bool wayland = named("WAYLAND_DISPLAY") || named("XDG_RUNTIME_DIR");
    // An empty SDL_VIDEODRIVER would win over a hint of normal priority.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland,kmsdrm" : "x11,kmsdrm", SDL_HINT_OVERRIDE);
  }
  up_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SdlVideo::~SdlVideo() {
  if (up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool SdlVideo::showsOnAScreen() const {
  if (!up_) return false;
  if (named("SDL_VIDEODRIVER")) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver != nullptr ? driver : "";
  return name != "offscreen" && name != "dummy";
}

}  // namespace host
