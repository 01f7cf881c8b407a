// The picture tool's import path after the PNG is decoded: a source of any size and pixels is
// scaled (or cropped) to the screen, darkened where the text goes, reduced to the title palette and
// written. The input gives the source's width and height (two bytes each), the options (a byte of
// flags, the colour count, the dithering), then pixels, repeated to fill the source. Every canvas
// value lies in 0..1, a source of one colour scales to one colour, and a picture that the import
// says fits is no larger than the loader takes and the program shows its pixels whole.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "authoring/picture_tool/png_canvas.h"
#include "authoring/picture_tool/shown_picture.h"
#include "fuzz_support.h"
#include "shared/title_art/title_import.h"

namespace {

// The tool takes sources up to kLargestSourceBytes; a fuzzed one is kept to 65,536 pixels, and the
// quantiser to its quickest effort (the same code of ours on a coarser choice of colours), so that
// each run is quicker under the sanitizers. Widths and heights still reach 65,536 (a strip of one).
constexpr std::size_t kLargestFuzzedPixels = std::size_t{1} << 16;
static_assert(kLargestFuzzedPixels * 3 <= picture_tool::kLargestSourceBytes);
constexpr std::size_t kHeaderBytes = 7;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const int width = (data[0] << 8 | data[1]) + 1;
  const int height = (data[2] << 8 | data[3]) + 1;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (pixels > kLargestFuzzedPixels) return 0;
  const std::uint8_t flags = data[4];
  const auto fit = (flags & 1) != 0 ? picture_tool::Fit::crop : picture_tool::Fit::scale;
  pictures::ImportOptions options;
  options.darken = (flags & 2) == 0;
  options.reduction.colours = 2 + data[5] % 207;
  options.reduction.dithering = static_cast<float>(data[6]) / 255.0f;
  options.reduction.speed = 10;

  const std::span<const std::uint8_t> given(data + kHeaderBytes, size - kHeaderBytes);
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < rgb.size() && !given.empty(); ++i) rgb[i] = given[i % given.size()];
  const bool oneColour = given.empty() || given.size() == 3;

  const pictures::RgbImage canvas = picture_tool::scaleToScreen(rgb, width, height, fit);
  const pictures::Rgb first = canvas.at(0, 0);
  for (int y = 0; y < pictures::kHeight; ++y) {
    for (int x = 0; x < pictures::kWidth; ++x) {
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
  if (!imported.fits) return 0;
  if (imported.file.size() > pictures::kLargestPictureFile) fuzzing::broken("a picture that fits is too large");
  if (const auto refusal = picture_tool::loaderRefusal(imported.file)) fuzzing::broken("the loader refuses it");
  const picture_tool::ShowResult shown = picture_tool::showAsTheProgramDoes(imported.file);
  if (!shown.shown || picture_tool::cutShort(*shown.shown)) fuzzing::broken("the program does not show it whole");
  if (shown.shown->picture.pixels != imported.picture.pixels) fuzzing::broken("the program shows other pixels");
  return 0;
}
