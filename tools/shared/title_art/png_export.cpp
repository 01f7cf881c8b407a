/*
 * Writes pictures as enlarged RGB PNGs. An indexed picture is first expanded through its colour
 * map into RGB triples, then takes the same path as a ready RGB frame: scaled, encoded in memory
 * and written out, with a failure of either last step thrown as an exception.
 */
#include "shared/title_art/png_export.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/output_file.h"
#include "formats/png_encoding.h"
#include "formats/quoted.h"

namespace pictures {
namespace {

// Adding 31, just under half of 63, rounds the division to the nearest value: 200 is level 50,
// which shows as 202, and 255 stays 255.
std::uint8_t asShown(std::uint8_t byte) { return static_cast<std::uint8_t>(((byte >> 2) * 255 + 31) / 63); }

}  // namespace

void writeRgbPng(const std::filesystem::path& path, std::span<const std::uint8_t> rgb, int width, int height,
                 int scale) {
  // A scale below 1 counts as 1, which also keeps the divisions by big below from dividing by
  // zero.
  const auto big = static_cast<std::size_t>(std::max(scale, 1));
  const auto inWidth = static_cast<std::size_t>(width);
  const std::size_t outWidth = inWidth * big;
  const std::size_t outHeight = static_cast<std::size_t>(height) * big;
  std::vector<std::uint8_t> scaled(outWidth * outHeight * 3);
  for (std::size_t row = 0; row < outHeight; ++row)
    for (std::size_t column = 0; column < outWidth; ++column)
      for (std::size_t c = 0; c < 3; ++c)
        scaled[(row * outWidth + column) * 3 + c] = rgb[((row / big) * inWidth + column / big) * 3 + c];
  const formats::PngBytes png = formats::encodeRgbPng(scaled, static_cast<int>(outWidth), static_cast<int>(outHeight));
  if (png.bytes.empty()) {
    throw std::runtime_error("cannot make the PNG for " + formats::quoted(path.string()) + ": " + png.error);
  }
  if (const std::string failure = formats::writeWholeFile(path, png.bytes); !failure.empty()) {
    throw std::runtime_error(failure);
  }
}

void writeScreenPng(const std::filesystem::path& path, const pbm::Picture& picture, int scale) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const std::uint8_t index : picture.pixels) {
    const pbm::Colour c = picture.colour(index);
    rgb.insert(rgb.end(), {asShown(c.red), asShown(c.green), asShown(c.blue)});
  }
  writeRgbPng(path, rgb, picture.width, picture.height, scale);
}

}  // namespace pictures
