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

 private:
  bool up_ = false;
};

}  // namespace host
