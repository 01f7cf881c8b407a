/*
 * Expands a palette picture into packed RGB rows and hands them to libpng in one call, throwing
 * when the write fails.
 */
#include "png_export.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace pictures {
namespace {

// Adding 31, about half of 63, rounds the division to the nearest value: 128 becomes 32, then
// (8160 + 31) / 63 = 130, while 255 comes back as 255.
std::uint8_t asShown(std::uint8_t byte) { return static_cast<std::uint8_t>(((byte >> 2) * 255 + 31) / 63); }

}  // namespace

void writeScreenPng(const std::filesystem::path& path, const pbm::Picture& picture) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const std::uint8_t index : picture.pixels) {
    const pbm::Colour c = picture.colour(index);
    rgb.insert(rgb.end(), {asShown(c.red), asShown(c.green), asShown(c.blue)});
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    const std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot write " + path.string() + ": " + message);
  }
}

}  // namespace pictures
