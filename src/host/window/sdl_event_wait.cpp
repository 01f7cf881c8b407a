#include "host/window/sdl_event_wait.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace host {

SdlEventWait::SdlEventWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    xDisplay_ = info.info.x11.display;
  }
}

bool SdlEventWait::sleep(int milliseconds) {
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  if (xDisplay_ == nullptr) {
    const bool waiting = SDL_WaitEventTimeout(nullptr, milliseconds) != 0;
    // A wait that takes no event leaves the end mark of its pump in the queue, and the next
    // poll would stop at that mark before the events behind it.
    SDL_FlushEvent(SDL_POLLSENTINEL);
    return waiting;
  }
  auto* display = static_cast<Display*>(xDisplay_);
  XFlush(display);
  // Xlib may already hold events it read while waiting for a reply (a surface push, say).
  if (XEventsQueued(display, QueuedAlready) > 0) return true;
  if (milliseconds <= 0) return false;
  pollfd socket{ConnectionNumber(display), POLLIN, 0};
  return poll(&socket, 1, milliseconds) != 0;  // -1 is a signal: SDL makes SIGINT a quit event
}

}  // namespace host
