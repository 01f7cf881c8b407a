#include "shared/title_art/png_export.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace pictures {
namespace {

std::uint8_t asShown(std::uint8_t byte) { return static_cast<std::uint8_t>(((byte >> 2) * 255 + 31) / 63); }

}  // namespace

void writeRgbPng(const std::filesystem::path& path, std::span<const std::uint8_t> rgb, int width, int height,
                 int scale) {
  const auto big = static_cast<std::size_t>(std::max(scale, 1));
  const auto inWidth = static_cast<std::size_t>(width);
  const std::size_t outWidth = inWidth * big;
  const std::size_t outHeight = static_cast<std::size_t>(height) * big;
  std::vector<std::uint8_t> scaled(outWidth * outHeight * 3);
  for (std::size_t row = 0; row < outHeight; ++row)
    for (std::size_t column = 0; column < outWidth; ++column)
      for (std::size_t c = 0; c < 3; ++c)
        scaled[(row * outWidth + column) * 3 + c] = rgb[((row / big) * inWidth + column / big) * 3 + c];
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(outWidth);
  image.height = static_cast<png_uint_32>(outHeight);
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, scaled.data(), 0, nullptr) == 0) {
    const std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot write " + path.string() + ": " + message);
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
