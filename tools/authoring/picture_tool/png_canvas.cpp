#include "png_canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace picture_tool {
namespace {

double toLinear(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

float toSrgb(double linear) {
  const double c = std::clamp(linear, 0.0, 1.0);
  return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

// How much of source cell `cell` lies inside [from, to).
double overlap(int cell, double from, double to) {
  return std::max(0.0, std::min(to, cell + 1.0) - std::max(from, static_cast<double>(cell)));
}

}  // namespace

PngCanvas readPngCanvas(const std::filesystem::path& path, Fit fit) {
  PngCanvas result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    result.error = image.message;
    png_image_free(&image);
    return result;
  }
  // Without an alpha channel in the asked format, libpng composes the image over the background.
  image.format = PNG_FORMAT_RGB;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  const png_color black{0, 0, 0};
  if (png_image_finish_read(&image, &black, rgb.data(), 0, nullptr) == 0) {
    result.error = image.message;
    png_image_free(&image);
    return result;
  }

  // The part of the source that becomes the screen, in source pixels.
  double left = 0;
  double top = 0;
  double width = result.width;
  double height = result.height;
  if (fit == Fit::crop) {
    constexpr double kShown = 4.0 / 3.0;  // the screen's shape on the display
    if (width / height > kShown) {
      width = height * kShown;
      left = (result.width - width) / 2;
    } else {
      height = width / kShown;
      top = (result.height - height) / 2;
    }
  }
  std::vector<double> linear(rgb.size());
  std::transform(rgb.begin(), rgb.end(), linear.begin(), toLinear);

  pictures::RgbImage canvas;
  const double stepX = width / pictures::kWidth;
  const double stepY = height / pictures::kHeight;
  for (int y = 0; y < pictures::kHeight; ++y) {
    const double y0 = top + y * stepY;
    const double y1 = y0 + stepY;
    for (int x = 0; x < pictures::kWidth; ++x) {
      const double x0 = left + x * stepX;
      const double x1 = x0 + stepX;
      double sum[3] = {0, 0, 0};
      double weight = 0;
      for (int sy = static_cast<int>(y0); sy < std::min<int>(result.height, static_cast<int>(std::ceil(y1))); ++sy) {
        const double wy = overlap(sy, y0, y1);
        for (int sx = static_cast<int>(x0); sx < std::min<int>(result.width, static_cast<int>(std::ceil(x1))); ++sx) {
          const double w = wy * overlap(sx, x0, x1);
          if (w <= 0) continue;
          const std::size_t at =
              (static_cast<std::size_t>(sy) * static_cast<std::size_t>(result.width) + static_cast<std::size_t>(sx)) *
              3;
          for (std::size_t c = 0; c < 3; ++c) sum[c] += w * linear[at + c];
          weight += w;
        }
      }
      if (weight > 0) canvas.at(x, y) = {toSrgb(sum[0] / weight), toSrgb(sum[1] / weight), toSrgb(sum[2] / weight)};
    }
  }
  result.canvas = canvas;
  return result;
}

}  // namespace picture_tool
