// Sleeping until the window system has input for the program, or the time is up.
//
// SDL's own timed wait is not used on X11: it wakes itself with an event sent to the window
// through a second X connection whenever an event is queued during the wait, which happens for
// every key. When that key ends the program, the window is destroyed on the main connection; the
// X server may take the send from the second connection after the destroy, and Xlib then ends
// the whole process with BadWindow (X_SendEvent) as the second connection closes at SDL_Quit.
// Polling the main connection's socket needs no such wake-up, so no request outlives the window.
#pragma once

struct SDL_Window;

namespace host {

class SdlEventWait {
 public:
  explicit SdlEventWait(SDL_Window* window);
  // Sleeps up to `milliseconds` (0: not at all) until events may wait; true when they may (or a
  // signal came, which SDL turns into an event at the next pump). Takes no event in.
  bool sleep(int milliseconds);

 private:
  void* xDisplay_ = nullptr;  // the window's X connection, when it has one
};

}  // namespace host
