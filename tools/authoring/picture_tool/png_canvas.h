// Any PNG as a canvas of the screen's size: composed over black where it is transparent, then
// brought to 320 x 200 by averaging the source pixels each screen pixel covers, in linear light.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "rgb_image.h"

namespace picture_tool {

enum class Fit {
  scale,  // the whole image, stretched to the screen
  crop,   // the middle of the image at the screen's shape on a 4:3 display, the rest cut off
};

struct PngCanvas {
  std::optional<pictures::RgbImage> canvas;
  std::string error;  // why the file could not be read, when there is no canvas
  int width = 0;      // the source's size
  int height = 0;
};

PngCanvas readPngCanvas(const std::filesystem::path& path, Fit fit);

}  // namespace picture_tool
