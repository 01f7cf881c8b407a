// SDL's video, up for as long as this lives, with the window surface kept off the GPU: without
// that SDL puts the surface on a GL texture, which costs as much as a renderer.
#pragma once

namespace host {

class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool up() const { return up_; }
  // Whether a window would be seen on a screen. With no display SDL falls back on its offscreen
  // or dummy driver, which draw nowhere a person looks: that counts as no display, unless
  // SDL_VIDEODRIVER asked for the driver by name (as tests do).
  bool showsOnAScreen() const;

 private:
  bool up_ = false;
};

}  // namespace host
