// What a host draws over the program's screen (the search panel, a short line, the outlines of
// words), kept apart from the program's video memory: the frame buffer never holds it, so the
// program's screen and its screenshots are the same with it or without it. It has the frame's
// 320 x 200 pixels, so it is scaled with the screen and is as legible as the program's own text at
// every scale of the window.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "host/core/frames/dac_widening.h"
#include "host/core/frames/frame_scaler.h"

namespace host {

// A colour of the overlay with its opacity: 0 shows the screen through, 255 covers it.
struct OverlayColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;
  friend bool operator==(const OverlayColour&, const OverlayColour&) = default;
};

struct Overlay {
  std::array<OverlayColour, kFramePixels> pixels{};

  void clear() { pixels.fill(OverlayColour{}); }
  // Lays `colour` over the pixel at (x, y) as it would show over the screen; outside the frame
  // nothing is drawn.
  void blend(int x, int y, OverlayColour colour);
  void fill(int x, int y, int width, int height, OverlayColour colour);
  // A line one pixel wide around the rectangle, just outside it.
  void outline(int x, int y, int width, int height, OverlayColour colour);
};

// The screen as shown: the frame in the DAC's colours with the overlay laid over it, 320 x 200.
std::vector<Rgb> composite(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac,
                           const Overlay& overlay);
// The same as RGB triples, as a screenshot holds them.
std::vector<std::uint8_t> compositeRgb(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac,
                                       const Overlay& overlay);

}  // namespace host
