// The window that shows the frame. It draws through the window's own surface with our own
// nearest-neighbour scale: on machines without a GPU an SDL renderer costs many times more. A
// present draws and pushes only the frame rows that changed since the last one.
#pragma once

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_video.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "host/core/frames/frame_changes.h"
#include "host/core/frames/frame_scaler.h"
#include "host/core/overlay/overlay.h"

namespace host {

class SdlWindow {
 public:
  // Made hidden, 320 x 240 times `scale`, resizable; nothing when SDL cannot make it (`error` then
  // tells why). SDL's video must be up, with frame buffer acceleration off.
  // The largest scale up to `scale` at which the window fits the display's usable area (never
  // below 1); when that is less than `scale`, `note` says so in one line.
  static int fittingScale(int scale, std::string& note);
  static std::unique_ptr<SdlWindow> make(const std::string& title, int scale, bool fullscreen, std::string& error);
  // Takes the window over; it is destroyed with this.
  explicit SdlWindow(SDL_Window* window) : window_(window) {}
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  std::uint32_t id() const { return SDL_GetWindowID(window_); }
  SDL_Window* sdlWindow() const { return window_; }
  bool shown() const { return shown_; }
  void show();

  // The frame in the DAC's colours (6 bits widened to 8), with the host's overlay laid over it when
  // there is one, drawn and pushed where it changed.
  void present(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac,
               const Overlay* overlay = nullptr);
  // The window system lost what the window showed: push it all again at the next present.
  void exposed() { pushAll_ = true; }
  void toggleFullscreen();
  // The pointer as a hand (over a cross-reference) or as the usual arrow.
  void pointAsHand(bool hand);
  // The frame pixel under the window pixel (x, y); nothing outside the picture.
  std::optional<std::pair<int, int>> framePixelAt(int x, int y) const;
  // How many times the window was pushed to the screen, and how many window rows went with it.
  std::uint64_t pushes() const { return pushes_; }
  std::uint64_t pushedRows() const { return pushedRows_; }

 private:
  // A new surface (first present, resize, full screen): black, scaled afresh, drawn in full.
  void adopt(SDL_Surface* surface);
  void mapColours(const std::array<std::uint8_t, 768>& dac);
  // The rows of the screen with the overlay over it that differ from what is shown, drawn.
  std::vector<RowSpan> drawWithOverlay(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac,
                                       const Overlay& overlay, SDL_Surface* target);

  SDL_Window* window_;
  bool shown_ = false;
  SDL_Surface* surface_ = nullptr;  // owned by the window
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  std::optional<FrameScaler> scaler_;
  // Drawn here when the window's surface is not 32 bits a pixel, then copied over.
  SDL_Surface* canvas_ = nullptr;
  FrameChanges changes_;
  // What the window shows while an overlay is laid over the frame, in window pixel values; empty
  // when it shows the frame alone.
  std::vector<std::uint32_t> shownWithOverlay_;
  std::optional<std::array<std::uint8_t, 768>> mappedDac_;
  std::uint32_t colours_[256]{};
  bool pushAll_ = true;
  SDL_Cursor* hand_ = nullptr;  // made at its first use
  bool showsHand_ = false;
  std::uint64_t pushes_ = 0;
  std::uint64_t pushedRows_ = 0;
};

}  // namespace host
