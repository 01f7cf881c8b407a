// The picture tool's import path after the PNG is decoded: a source of any size and pixels is
// scaled (or cropped) to a canvas, darkened where the text goes, reduced to the title palette and
// written, the colours and dithering lowered until the file fits. The canvas is small (at most
// 24 x 24, which holds two blocks of text area, one above the other) and so is the file's limit beside it, so that an
// input costs little and still takes every step that a picture of the screen's size takes. (The
// program's loader, which takes only that size, is the picture target's; the tool's tests load
// what it imports.) The input gives the source's width and height (two bytes each), a byte of
// flags, work bounds and the file's limit, the colour count, the dithering, the canvas's width and
// height, then pixels, repeated to fill the source. Every canvas value lies in 0..1, a source of
// one colour scales to one colour, the picture has the canvas's size, and one that the import says
// fits is within its limit and its file holds it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "authoring/picture_tool/png_canvas.h"
#include "fuzz_support.h"
#include "shared/pbm/pbm_writer.h"
#include "shared/title_art/title_import.h"

namespace {

// The tool takes sources up to kLargestSourceBytes; a fuzzed one is kept to 256 pixels, whose
// widths and heights still reach 256 (a strip of one), and the quantiser to its quickest effort
// and 64 colours (the same code of ours on a coarser choice of fewer colours). The import takes
// one round of darkening or two and one shrink or none, as the input says: enough to reach each
// way the loops go on and end (the options choose which shrink comes first).
constexpr std::size_t kLargestFuzzedPixels = 256;
static_assert(kLargestFuzzedPixels * 3 <= picture_tool::kLargestSourceBytes);
constexpr int kWidestCanvas = 24;
constexpr int kTallestCanvas = 24;
constexpr std::size_t kHeaderBytes = 9;
// A picture file's bytes besides its body: FORM, "PBM ", BMHD, CMAP and BODY's own header.
constexpr std::size_t kFileOverhead = 8 + 4 + 8 + 20 + 8 + pbm::kColourMapSize + 8;

// The quantiser's memory, kept from one input to the next: a large block that it frees waits for
// its next request of that size (it asks for the same few each time), so that the sanitizer's
// allocator does not map fresh pages for it on every reduction. Each block starts with its size.
constexpr std::size_t kKeptHeader = alignof(std::max_align_t);
constexpr std::size_t kSmallestKept = std::size_t{64} << 10;

std::unordered_map<std::size_t, std::vector<std::byte*>>& keptBlocks() {
  static auto* const kept = new std::unordered_map<std::size_t, std::vector<std::byte*>>;
  return *kept;
}

void* keptAllocate(std::size_t size) {
  std::byte* block = nullptr;
  if (size >= kSmallestKept && !keptBlocks()[size].empty()) {
    block = keptBlocks()[size].back();
    keptBlocks()[size].pop_back();
  } else {
    block = static_cast<std::byte*>(std::malloc(size + kKeptHeader));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &size, sizeof size);
  }
  return block + kKeptHeader;
}

void keptRelease(void* memory) {
  if (memory == nullptr) return;
  std::byte* const block = static_cast<std::byte*>(memory) - kKeptHeader;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  if (size >= kSmallestKept) keptBlocks()[size].push_back(block);
  else std::free(block);
}

// The body of a file that the import wrote, unpacked again (ByteRun1, row by row); nothing when a
// run crosses the end of a row or the body ends before the last row.
std::optional<std::vector<std::uint8_t>> unpackedBody(std::span<const std::uint8_t> body, int width, int height) {
  std::vector<std::uint8_t> pixels;
  std::size_t at = 0;
  for (int row = 0; row < height; ++row) {
    const std::size_t end = pixels.size() + static_cast<std::size_t>(width);
    while (pixels.size() < end) {
      if (at >= body.size()) return std::nullopt;
      const std::uint8_t control = body[at++];
      if (control < 128) {
        const std::size_t count = std::size_t{control} + 1;
        if (at + count > body.size() || pixels.size() + count > end) return std::nullopt;
        pixels.insert(pixels.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                      body.begin() + static_cast<std::ptrdiff_t>(at + count));
        at += count;
      } else if (control > 128) {
        const std::size_t count = 257 - std::size_t{control};
        if (at >= body.size() || pixels.size() + count > end) return std::nullopt;
        pixels.insert(pixels.end(), count, body[at++]);
      } else {
        return std::nullopt;  // 128 is never written
      }
    }
  }
  return pixels;
}

// The written file holds the picture: its size, its colour map and its pixels.
bool holds(std::span<const std::uint8_t> file, const pbm::Picture& picture) {
  const auto word = [&](std::size_t at) { return file[at] << 8 | file[at + 1]; };
  constexpr std::size_t kHeader = 8 + 4 + 8;            // FORM, its length, "PBM ", BMHD and its length
  constexpr std::size_t kColourMap = kHeader + 20 + 8;  // after the bitmap header and CMAP's id and length
  constexpr std::size_t kBody = kColourMap + pbm::kColourMapSize + 8;
  if (file.size() < kBody || word(kHeader) != picture.width || word(kHeader + 2) != picture.height) return false;
  if (!std::equal(picture.colourMap.begin(), picture.colourMap.end(), file.begin() + kColourMap)) return false;
  const auto pixels = unpackedBody(file.subspan(kBody), picture.width, picture.height);
  return pixels && *pixels == picture.pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const int width = (data[0] << 8 | data[1]) + 1;
  const int height = (data[2] << 8 | data[3]) + 1;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pixels > kLargestFuzzedPixels) return 0;
  const std::uint8_t flags = data[4];
  const auto fit = (flags & 1) != 0 ? picture_tool::Fit::crop : picture_tool::Fit::scale;
  const int canvasWidth = 1 + data[7] % kWidestCanvas;
  const int canvasHeight = 1 + data[8] % kTallestCanvas;
  const auto canvasPixels = static_cast<std::size_t>(canvasWidth) * static_cast<std::size_t>(canvasHeight);
  pictures::ImportOptions options;
  options.darken = (flags & 2) == 0;
  options.reduction.colours = 2 + data[5] % 63;
  options.reduction.dithering = static_cast<float>(data[6]) / 255.0f;
  options.reduction.speed = 10;
  options.reduction.allocate = keptAllocate;
  options.reduction.release = keptRelease;
  options.darkeningRounds = (flags & 4) != 0 ? 2 : 1;
  options.mostShrinks = (flags & 8) != 0 ? 1 : 0;
  // From none to nearly two bytes a pixel, an eighth at a time: the screen's own limit is about one.
  options.largestFile = kFileOverhead + canvasPixels * (std::size_t{flags} >> 4U) / 8;

  const std::span<const std::uint8_t> given(data + kHeaderBytes, size - kHeaderBytes);
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < rgb.size() && !given.empty(); ++i) rgb[i] = given[i % given.size()];
  const bool oneColour = given.empty() || given.size() == 3;

  const pictures::RgbImage canvas = picture_tool::scaleToCanvas(rgb, width, height, fit, canvasWidth, canvasHeight);
  const pictures::Rgb first = canvas.at(0, 0);
  for (int y = 0; y < canvasHeight; ++y) {
    for (int x = 0; x < canvasWidth; ++x) {
      const pictures::Rgb c = canvas.at(x, y);
      for (const float v : {c.r, c.g, c.b}) {
        if (!(v >= 0.0f && v <= 1.0f)) fuzzing::broken("a canvas value outside 0..1");
      }
      const auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
      if (oneColour && !(near(c.r, first.r) && near(c.g, first.g) && near(c.b, first.b))) {
        fuzzing::broken("a source of one colour did not scale to one colour");
      }
    }
  }

  const pictures::ImportedPicture imported = pictures::importCanvas(canvas, options);
  if (imported.picture.width != canvasWidth || imported.picture.height != canvasHeight) {
    fuzzing::broken("the picture is not the canvas's size");
  }
  if (!imported.fits) return 0;
  if (imported.file.size() > options.largestFile) fuzzing::broken("a picture that fits is over its limit");
  if (!holds(imported.file, imported.picture)) fuzzing::broken("the file does not hold the picture");
  return 0;
}
