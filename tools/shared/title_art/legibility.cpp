#include "shared/title_art/legibility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace pictures {
namespace {

double linearised(int channel6) {
  const double v = std::round(channel6 * 255.0 / 63.0) / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Every picture pixel looks its luminance up here, so the power is taken once per colour.
std::array<double, 256> paletteLuminance(const pbm::Picture& picture) {
  std::array<double, 256> table{};
  for (int index = 0; index < 256; ++index)
    table[static_cast<std::size_t>(index)] = relativeLuminance(picture.colour(static_cast<std::uint8_t>(index)));
  return table;
}

double toLinear(float v) {
  const double c = std::clamp(static_cast<double>(v), 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

float toSrgb(double linear) {
  const double c = std::clamp(linear, 0.0, 1.0);
  return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

double linearLuminance(Rgb c) { return 0.2126 * toLinear(c.r) + 0.7152 * toLinear(c.g) + 0.0722 * toLinear(c.b); }

}  // namespace

double relativeLuminance6(int red6, int green6, int blue6) {
  return 0.2126 * linearised(red6) + 0.7152 * linearised(green6) + 0.0722 * linearised(blue6);
}

double relativeLuminance(pbm::Colour colour) {
  return relativeLuminance6(colour.red >> 2, colour.green >> 2, colour.blue >> 2);
}

double contrastRatio(double luminanceA, double luminanceB) {
  return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

TextArea textAreaOf(int width, int height) {
  TextArea area;
  area.columns = std::max(0, (width - (kWidth - kTextAreaRight) - area.left) / kBlockSize);
  area.rows = std::max(0, (height - (kHeight - kTextAreaBottom) - area.top) / kBlockSize);
  return area;
}

std::vector<TextBlock> textBlocks(const pbm::Picture& picture) {
  const std::array<double, 256> luminance = paletteLuminance(picture);
  const TextArea area = textAreaOf(picture.width, picture.height);
  std::vector<TextBlock> blocks;
  for (int row = 0; row < area.rows; ++row)
    for (int column = 0; column < area.columns; ++column) {
      const int x = area.left + column * kBlockSize;
      const int y = area.top + row * kBlockSize;
      double sum = 0;
      for (int py = y; py < y + kBlockSize; ++py)
        for (int px = x; px < x + kBlockSize; ++px) sum += luminance[picture.at(px, py)];
      blocks.push_back({x, y, sum / (kBlockSize * kBlockSize)});
    }
  return blocks;
}

TextBlock brightestTextBlock(const pbm::Picture& picture) {
  const std::vector<TextBlock> blocks = textBlocks(picture);
  if (blocks.empty()) return {};
  return *std::max_element(blocks.begin(), blocks.end(),
                           [](const TextBlock& a, const TextBlock& b) { return a.meanLuminance < b.meanLuminance; });
}

namespace {

constexpr int kReach = kBlockSize / 2;

// A factor for every pixel of the canvas, row by row.
using Field = std::vector<double>;

// The canvas's size and its text area, which every pass walks.
struct Grid {
  int width;
  int height;
  TextArea area;

  std::size_t pixelAt(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
  std::size_t pixels() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
};

// Pass 1: the factor each block of the text area needs, in linear light (1 for a block dark
// enough); nothing when no block needs any.
std::optional<std::vector<double>> blockNeeds(const RgbImage& image, const Grid& grid, double ceiling) {
  const TextArea& area = grid.area;
  std::vector<double> need(static_cast<std::size_t>(area.columns) * static_cast<std::size_t>(area.rows), 1.0);
  bool any = false;
  for (int row = 0; row < area.rows; ++row)
    for (int column = 0; column < area.columns; ++column) {
      double sum = 0;
      for (int y = 0; y < kBlockSize; ++y)
        for (int x = 0; x < kBlockSize; ++x)
          sum += linearLuminance(image.at(area.left + column * kBlockSize + x, area.top + row * kBlockSize + y));
      const double mean = sum / (kBlockSize * kBlockSize);
      if (mean > ceiling) {
        const int block = row * area.columns + column;
        need[static_cast<std::size_t>(block)] = ceiling / mean;
        any = true;
      }
    }
  if (!any) return std::nullopt;
  return need;
}

// Pass 2: each block takes the smallest need of itself and its eight neighbours, and every pixel of
// the canvas that of its block (outside the text area, of its nearest block).
Field spreadNeeds(const std::vector<double>& need, const Grid& grid) {
  const TextArea& area = grid.area;
  const auto spread = [&](int column, int row) {
    double least = 1;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int c = column + dc;
        const int r = row + dr;
        const int block = r * area.columns + c;
        if (c >= 0 && c < area.columns && r >= 0 && r < area.rows)
          least = std::min(least, need[static_cast<std::size_t>(block)]);
      }
    return least;
  };
  std::vector<double> spreadNeed(need.size());
  for (int row = 0; row < area.rows; ++row)
    for (int column = 0; column < area.columns; ++column) {
      const int block = row * area.columns + column;
      spreadNeed[static_cast<std::size_t>(block)] = spread(column, row);
    }
  Field field(grid.pixels());
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      const int column = std::clamp((x - area.left) / kBlockSize, 0, area.columns - 1);
      const int row = std::clamp((y - area.top) / kBlockSize, 0, area.rows - 1);
      const int block = row * area.columns + column;
      field[grid.pixelAt(x, y)] = spreadNeed[static_cast<std::size_t>(block)];
    }
  return field;
}

// Pass 3: the mean of the field over one block's width along each row.
Field meanAcross(const Field& field, const Grid& grid) {
  Field across(field.size());
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      double sum = 0;
      int count = 0;
      for (int dx = -kReach; dx < kReach; ++dx) {
        const int at = std::clamp(x + dx, 0, grid.width - 1);
        sum += field[grid.pixelAt(at, y)];
        ++count;
      }
      across[grid.pixelAt(x, y)] = sum / count;
    }
  return across;
}

// Pass 4: the mean of that over one block's height down each column is the pixel's factor, and
// its light is scaled by it.
void darkenByMeanDown(RgbImage& image, const Field& across, const Grid& grid) {
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      double sum = 0;
      int count = 0;
      for (int dy = -kReach; dy < kReach; ++dy) {
        const int at = std::clamp(y + dy, 0, grid.height - 1);
        sum += across[grid.pixelAt(x, at)];
        ++count;
      }
      const double factor = sum / count;
      if (factor >= 1) continue;
      Rgb& c = image.at(x, y);
      c = {toSrgb(toLinear(c.r) * factor), toSrgb(toLinear(c.g) * factor), toSrgb(toLinear(c.b) * factor)};
    }
}

}  // namespace

// A pixel's factor is the mean, over the square of one block's width around it, of the spread
// needs. Such a square only touches its block's own neighbours, so no pixel keeps more light than
// its block needs gone.
void darkenTextArea(RgbImage& image, double ceiling) {
  const Grid grid{image.width(), image.height(), textAreaOf(image.width(), image.height())};
  const std::optional<std::vector<double>> need = blockNeeds(image, grid, ceiling);
  if (!need) return;
  darkenByMeanDown(image, meanAcross(spreadNeeds(*need, grid), grid), grid);
}

}  // namespace pictures
