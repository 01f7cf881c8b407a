// The canvas the scenes paint on: 320 x 200 colours of three channels from 0 to 1, before they
// are reduced to the picture's palette. A canvas of another size goes through the same steps (the
// fuzz target imports small ones, which are quick); only one of the screen's size makes a picture
// the program shows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace pictures {

// Holds colours as plain floats whose arithmetic never clamps, so sums can pass 1 until clamped()
// is applied. The canvas is one row-by-row array, starting black. Painting through set, add and
// blend drops pixels that fall outside, so shapes may overlap the edges, whereas at() expects
// coordinates already inside.
inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

struct Rgb {
  float r = 0;
  float g = 0;
  float b = 0;
};

constexpr Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
constexpr Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
constexpr Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
constexpr Rgb mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }
constexpr Rgb rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f};
}
// The weights add up to 1, so a grey keeps its own value as its luminance.
constexpr float luminance(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
inline Rgb clamped(Rgb c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f)};
}

class RgbImage {
 public:
  RgbImage() : RgbImage(kWidth, kHeight) {}
  // Each side at least 1.
  RgbImage(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  Rgb& at(int x, int y) { return pixels_[index(x, y)]; }
  Rgb at(int x, int y) const { return pixels_[index(x, y)]; }

  void set(int x, int y, Rgb c) {
    if (inside(x, y)) at(x, y) = c;
  }
  // The sum is stored unclamped, so overlapping lights keep building up past 1.
  void add(int x, int y, Rgb c) {
    if (inside(x, y)) at(x, y) = at(x, y) + c;
  }
  // Lays `c` over the pixel with coverage `alpha` (0 to 1).
  void blend(int x, int y, Rgb c, float alpha) {
    if (inside(x, y)) at(x, y) = mix(at(x, y), c, std::clamp(alpha, 0.0f, 1.0f));
  }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

}  // namespace pictures
