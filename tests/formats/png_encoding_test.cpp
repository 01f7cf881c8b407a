// The PNG encoder: what it makes reads back through libpng as the same pixels, and an image it
// cannot encode gives libpng's reason and no bytes.
#include "formats/png_encoding.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

namespace {

std::vector<std::uint8_t> decodedRgb(const std::vector<std::uint8_t>& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

TEST(PngEncoding, ReadsBackAsTheSamePixels) {
  const std::vector<std::uint8_t> rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  const formats::PngBytes png = formats::encodeRgbPng(rgb, 3, 2);
  ASSERT_TRUE(png.error.empty()) << png.error;
  ASSERT_GE(png.bytes.size(), 8U);
  EXPECT_EQ(png.bytes[1], 'P');
  int width = 0;
  int height = 0;
  EXPECT_EQ(decodedRgb(png.bytes, width, height), rgb);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
}

TEST(PngEncoding, AnImageWithoutPixelsIsRefusedWithTheReason) {
  const formats::PngBytes png = formats::encodeRgbPng({}, 0, 0);
  EXPECT_TRUE(png.bytes.empty());
  EXPECT_FALSE(png.error.empty());
}

}  // namespace
