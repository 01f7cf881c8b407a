// An RGB image as the bytes of a PNG file, through libpng: the one PNG encoder of the headless
// screenshots, the pictures' exports and the previews (each writes the bytes its own way).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace formats {

struct PngBytes {
  std::vector<std::uint8_t> bytes;  // the whole file
  std::string error;                // libpng's reason when there are none
};

// `rgb` holds `height` rows of `width` pixels, three bytes (red, green, blue) each, top row first.
PngBytes encodeRgbPng(std::span<const std::uint8_t> rgb, int width, int height);

}  // namespace formats
