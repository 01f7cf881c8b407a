// Any PNG as a canvas of the screen's size: composed over black where it is transparent, then
// brought to 320 x 200 by averaging the source pixels each screen pixel covers, in linear light.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "shared/title_art/rgb_image.h"

namespace picture_tool {

enum class Fit {
  scale,  // the whole image, stretched to the screen
  crop,   // the middle of the image at the screen's shape on a 4:3 display, the rest cut off
};

struct PngCanvas {
  std::optional<pictures::RgbImage> canvas;
  std::string error;  // why there is no canvas, in one line: "cannot read: ...", "not a PNG: ...", its size
  int width = 0;      // the source's size
  int height = 0;
};

// The most memory a decoded source may take, at 3 bytes a pixel: 100 million pixels, say 10,000 x
// 10,000. A PNG that declares more is refused from its header, before any is allocated.
inline constexpr std::uint64_t kLargestSourceBytes = 300'000'000;

PngCanvas readPngCanvas(const std::filesystem::path& path, Fit fit);

// Decoded 8-bit RGB pixels, row after row, brought to the screen's size. `rgb` holds
// sourceWidth x sourceHeight x 3 bytes, each side at least 1.
pictures::RgbImage scaleToScreen(std::span<const std::uint8_t> rgb, int sourceWidth, int sourceHeight, Fit fit);
// The same onto a canvas of another size (each side at least 1), cropped to its shape on the display.
pictures::RgbImage scaleToCanvas(std::span<const std::uint8_t> rgb, int sourceWidth, int sourceHeight, Fit fit,
                                 int canvasWidth, int canvasHeight);

}  // namespace picture_tool
