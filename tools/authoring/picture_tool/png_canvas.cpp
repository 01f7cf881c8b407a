#include "authoring/picture_tool/png_canvas.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shared/tool_files/input_file.h"

namespace picture_tool {
namespace {

// The most of standard input a PNG is read from.
constexpr std::uint64_t kLargestPng = std::uint64_t{1} << 30;

// Each 8-bit sRGB value in linear light, looked up rather than held for every source pixel.
const std::array<double, 256>& linearValues() {
  // Built at the first call and shared by later ones.
  static const std::array<double, 256> table = [] {
    std::array<double, 256> values{};
    for (std::size_t v = 0; v < values.size(); ++v) {
      const double c = static_cast<double>(v) / 255.0;
      // The sRGB curve is a straight line near black and a power above it: 10 lies on the line and
      // gives about 0.003, 128 lies on the curve and gives about 0.216.
      values[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return values;
  }();
  return table;
}

// The inverse of the table's curve, for values from 0 to 1. Half of full light comes back as about
// 0.735, not 0.5, which is why averages are taken before this step.
float toSrgb(double linear) {
  const double c = std::clamp(linear, 0.0, 1.0);
  return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

// How much of source cell `cell` lies inside [from, to).
double overlap(int cell, double from, double to) {
  // For the range 3.5 to 5.25, cell 3 gives 0.5, cell 4 gives 1 and cell 5 gives 0.25. A cell
  // outside would come out negative and is held at 0.
  return std::max(0.0, std::min(to, cell + 1.0) - std::max(from, static_cast<double>(cell)));
}

std::string megabytes(std::uint64_t bytes) {
  std::array<char, 32> text{};
  if (bytes >= 1'000'000'000) std::snprintf(text.data(), text.size(), "%.1f GB", static_cast<double>(bytes) / 1e9);
  else std::snprintf(text.data(), text.size(), "%.0f MB", static_cast<double>(bytes) / 1e6);
  return text.data();
}

}  // namespace

PngCanvas readPngCanvas(const std::filesystem::path& path, Fit fit) {
  PngCanvas result;
  // Only a regular file is read: opened without waiting, so that a FIFO is refused, not waited on.
  // "-" is standard input, copied into a file first.
  std::string copyError;
  const int descriptor = path == "-" ? tool_files::standardInputAsFile(kLargestPng, copyError)
                                     : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (!copyError.empty()) {
    result.error = "cannot read: " + copyError;
    return result;
  }
  struct stat info {};
  if (descriptor < 0 || ::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.error =
        "cannot read: " + (descriptor < 0 ? tool_files::errorWords(errno) : tool_files::notRegular(info.st_mode));
    if (descriptor >= 0) ::close(descriptor);
    return result;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(descriptor, "rb"), std::fclose);
  if (!file) {
    result.error = "cannot read: " + tool_files::errorWords(errno);
    ::close(descriptor);
    return result;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_stdio(&image, file.get()) == 0) {
    result.error = std::string("cannot read it as a PNG: ") + image.message;
    png_image_free(&image);
    return result;
  }
  // Without an alpha channel in the asked format, libpng composes the image over the background.
  image.format = PNG_FORMAT_RGB;
  // Sized in 64 bits from the header alone: a file can declare any size in a few bytes.
  const std::uint64_t bytes = std::uint64_t{image.width} * image.height * 3;
  if (bytes > kLargestSourceBytes) {
    result.error = "too large: " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                   " pixels take " + megabytes(bytes) + " to decode, over the " + megabytes(kLargestSourceBytes) +
                   " (100 million pixels) this tool takes; scale it down first";
    png_image_free(&image);
    return result;
  }
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(bytes));
  const png_color black{0, 0, 0};
  if (png_image_finish_read(&image, &black, rgb.data(), 0, nullptr) == 0) {
    result.error = std::string("cannot read it as a PNG: ") + image.message;
    png_image_free(&image);
    return result;
  }
  result.canvas = scaleToScreen(rgb, result.width, result.height, fit);
  return result;
}

pictures::RgbImage scaleToScreen(std::span<const std::uint8_t> rgb, int sourceWidth, int sourceHeight, Fit fit) {
  return scaleToCanvas(rgb, sourceWidth, sourceHeight, fit, pictures::kWidth, pictures::kHeight);
}

pictures::RgbImage scaleToCanvas(std::span<const std::uint8_t> rgb, int sourceWidth, int sourceHeight, Fit fit,
                                 int canvasWidth, int canvasHeight) {
  // The part of the source that becomes the canvas, in source pixels.
  double left = 0;
  double top = 0;
  double width = sourceWidth;
  double height = sourceHeight;
  if (fit == Fit::crop) {
    // The canvas's shape on the display, its pixels as tall as the screen's (5:6): 4:3 for the screen.
    const double shown = (5.0 * canvasWidth) / (6.0 * canvasHeight);
    if (width / height > shown) {
      width = height * shown;
      left = (sourceWidth - width) / 2;
    } else {
      height = width / shown;
      top = (sourceHeight - height) / 2;
    }
  }
  const std::array<double, 256>& linear = linearValues();
  pictures::RgbImage canvas(canvasWidth, canvasHeight);
  const double stepX = width / canvasWidth;
  const double stepY = height / canvasHeight;
  for (int y = 0; y < canvasHeight; ++y) {
    const double y0 = top + y * stepY;
    const double y1 = y0 + stepY;
    for (int x = 0; x < canvasWidth; ++x) {
      const double x0 = left + x * stepX;
      const double x1 = x0 + stepX;
      double sum[3] = {0, 0, 0};
      double weight = 0;
      for (int sy = static_cast<int>(y0); sy < std::min<int>(sourceHeight, static_cast<int>(std::ceil(y1))); ++sy) {
        const double wy = overlap(sy, y0, y1);
        for (int sx = static_cast<int>(x0); sx < std::min<int>(sourceWidth, static_cast<int>(std::ceil(x1))); ++sx) {
          const double w = wy * overlap(sx, x0, x1);
          if (w <= 0) continue;
          const std::size_t at =
              (static_cast<std::size_t>(sy) * static_cast<std::size_t>(sourceWidth) + static_cast<std::size_t>(sx)) * 3;
          for (std::size_t c = 0; c < 3; ++c) sum[c] += w * linear[rgb[at + c]];
          weight += w;
        }
      }
      if (weight > 0) canvas.at(x, y) = {toSrgb(sum[0] / weight), toSrgb(sum[1] / weight), toSrgb(sum[2] / weight)};
    }
  }
  return canvas;
}

}  // namespace picture_tool
