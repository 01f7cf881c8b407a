/*
 * Blends translucent colours in whole-number arithmetic. Drawing gathers in the overlay's own
 * pixels: outline works through fill and fill through blend, which does the clipping. composite
 * then lays the gathered layer over the frame's palette colours, and compositeRgb flattens the
 * result into bytes.
 */
#include "host/core/overlay/overlay.h"

namespace host {

namespace {

// The 127 makes the division round to the nearest: 200 over 100 at alpha 128 gives (25600 + 12700
// + 127) / 255 = 150.
std::uint8_t mixed(std::uint8_t under, std::uint8_t over, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

Rgb laidOver(Rgb under, OverlayColour over) {
  return Rgb{mixed(under.red, over.red, over.alpha), mixed(under.green, over.green, over.alpha),
             mixed(under.blue, over.blue, over.alpha)};
}

}  // namespace

void Overlay::blend(int x, int y, OverlayColour colour) {
  if (x < 0 || y < 0 || x >= kFrameWidth || y >= kFrameHeight || colour.alpha == 0) return;
  OverlayColour& pixel = pixels[static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(x)];
  // An opaque colour hides what was there and an empty pixel adds nothing, so neither needs
  // mixing.
  if (colour.alpha == 255 || pixel.alpha == 0) {
    pixel = colour;
    return;
  }
  // Two layers over the screen make one that shows as the lower one under the upper one.
  const int over = colour.alpha;
  // Half over half, 128 on 128: under is 128 * 127 = 16256, alpha is 32640 + 16256 = 48896, and
  // the pixel keeps 192.
  const int under = pixel.alpha * (255 - over);  // in 255ths of 255ths
  const int alpha = over * 255 + under;          // the same
  const auto channel = [&](std::uint8_t top, std::uint8_t bottom) {
    return static_cast<std::uint8_t>((top * over * 255 + bottom * under + alpha / 2) / alpha);
  };
  pixel = OverlayColour{channel(colour.red, pixel.red), channel(colour.green, pixel.green),
                        channel(colour.blue, pixel.blue), static_cast<std::uint8_t>((alpha + 127) / 255)};
}

void Overlay::fill(int x, int y, int width, int height, OverlayColour colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) blend(column, row, colour);
  }
}

void Overlay::outline(int x, int y, int width, int height, OverlayColour colour) {
  // The top and bottom lines take the corners and the sides leave them out, since a translucent
  // corner drawn twice would come out denser.
  fill(x - 1, y - 1, width + 2, 1, colour);
  fill(x - 1, y + height, width + 2, 1, colour);
  fill(x - 1, y, 1, height, colour);
  fill(x + width, y, 1, height, colour);
}

std::vector<Rgb> composite(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac,
                           const Overlay& overlay) {
  const std::array<Rgb, 256> colours = dacColours(dac);
  std::vector<Rgb> shown(kFramePixels);
  // Pixels past the end of a short frame keep the default Rgb, without the overlay.
  for (std::size_t i = 0; i < kFramePixels && i < frame.size(); ++i) {
    shown[i] = laidOver(colours[frame[i]], overlay.pixels[i]);
  }
  return shown;
}

std::vector<std::uint8_t> compositeRgb(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac,
                                       const Overlay& overlay) {
  const std::vector<Rgb> shown = composite(frame, dac, overlay);
  std::vector<std::uint8_t> rgb(shown.size() * 3);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    rgb[i * 3] = shown[i].red;
    rgb[i * 3 + 1] = shown[i].green;
    rgb[i * 3 + 2] = shown[i].blue;
  }
  return rgb;
}

}  // namespace host
