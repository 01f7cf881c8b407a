// Writes 256-colour pictures as IFF "PBM " files (one byte per pixel): a FORM holding a BMHD bitmap
// header, a CMAP colour map and a BODY compressed with ByteRun1.
//
// The body is laid out the standard way, row by row, so that any IFF reader opens the files:
// no run crosses the end of a row, and the control byte 128 (a no-op in ByteRun1) is never written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace pbm {

inline constexpr std::uint16_t kScreenWidth = 320;
inline constexpr std::uint16_t kScreenHeight = 200;
inline constexpr std::size_t kColourMapSize = 768;

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// One picture: palette indices, rows from the top, left to right; and its colour map,
// red, green, blue for colours 0 to 255, each 0 to 255 as the file stores them.
struct Picture {
  std::uint16_t width = kScreenWidth;
  std::uint16_t height = kScreenHeight;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(std::size_t{kScreenWidth} * kScreenHeight);
  std::array<std::uint8_t, kColourMapSize> colourMap{};

  std::uint8_t& at(int column, int row) { return pixels[static_cast<std::size_t>(row) * width + column]; }
  std::uint8_t at(int column, int row) const { return pixels[static_cast<std::size_t>(row) * width + column]; }
  void setColour(std::uint8_t index, Colour colour) {
    const std::size_t at = 3 * std::size_t{index};
    colourMap[at] = colour.red;
    colourMap[at + 1] = colour.green;
    colourMap[at + 2] = colour.blue;
  }
  Colour colour(std::uint8_t index) const {
    const std::size_t at = 3 * std::size_t{index};
    return {colourMap[at], colourMap[at + 1], colourMap[at + 2]};
  }
};

// Compresses one row with ByteRun1: literal groups (control 0-127, then 1-128 bytes) and
// repeat runs (control 255-129, then one byte repeated 2-128 times).
std::vector<std::uint8_t> encodeByteRun1(std::span<const std::uint8_t> row);

// The whole file. BMHD: the picture's size, origin 0,0, 8 planes, no masking, compression 1,
// transparent colour 0, pixel aspect 5:6 (a 320 x 200 screen shown at 4:3), page = picture size.
// Rows are `width` bytes each, with no pad byte even when the width is odd.
// Throws std::invalid_argument when `pixels` does not hold width x height bytes.
std::vector<std::uint8_t> writePbm(const Picture& picture);

// Writes `bytes` to `path` whole or not at all (formats::OutputFile); throws std::runtime_error
// with the one line saying why when it cannot, the old file then as it was.
void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// writePbm into a file; returns the file's size in bytes.
std::size_t writePbmFile(const std::filesystem::path& path, const Picture& picture);

}  // namespace pbm
