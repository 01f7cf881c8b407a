#include "formats/png_encoding.h"

#include <png.h>

namespace formats {

PngBytes encodeRgbPng(std::span<const std::uint8_t> rgb, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  PngBytes png;
  png_alloc_size_t size = 0;
  if (png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr) != 0) {
    png.bytes.resize(size);
    if (png_image_write_to_memory(&image, png.bytes.data(), &size, 0, rgb.data(), 0, nullptr) != 0) {
      png.bytes.resize(size);
      return png;
    }
  }
  png.bytes.clear();
  png.error = image.message;
  png_image_free(&image);
  return png;
}

}  // namespace formats
