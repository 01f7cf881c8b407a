#include "shared/title_art/title_import.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "shared/title_art/legibility.h"

namespace pictures {
namespace {

constexpr int kFewestColours = 16;

// Reducing the colours moves a block's mean a little either way, so the canvas aims below the
// limit and aims lower again in the rare case that the reduced picture still passes it.
pbm::Picture legibleReduction(const RgbImage& canvas, const Reduction& reduction, int rounds) {
  double aim = kBrightestTextBlock - 0.03;
  for (int round = 1;; ++round, aim -= 0.02) {
    RgbImage darkened = canvas;
    darkenTextArea(darkened, aim);
    pbm::Picture picture = reduceToTitlePalette(darkened, reduction);
    if (brightestTextBlock(picture).meanLuminance <= kBrightestTextBlock || round >= rounds) return picture;
  }
}

std::string describe(const Reduction& r) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%d colours, dithering %.2f", r.colours, static_cast<double>(r.dithering));
  return text.data();
}

}  // namespace

ImportedPicture importCanvas(const RgbImage& canvas, const ImportOptions& options) {
  ImportedPicture result;
  result.used = options.reduction;
  for (int shrinks = 0;; ++shrinks) {
    result.picture = options.darken ? legibleReduction(canvas, result.used, options.darkeningRounds)
                                    : reduceToTitlePalette(canvas, result.used);
    result.file = pbm::writePbm(result.picture);
    result.fits = result.file.size() <= options.largestFile;
    if (result.fits || shrinks >= options.mostShrinks) return result;
    // Dithering costs the most bytes, so it goes first; then the colours, a fifth at a time.
    Reduction next = result.used;
    if (next.dithering > 0.25f) {
      next.dithering /= 2;
    } else if (next.dithering > 0) {
      next.dithering = 0;
    } else if (next.colours > kFewestColours) {
      next.colours = std::max(kFewestColours, next.colours * 4 / 5);
    } else {
      return result;
    }
    result.steps.push_back(std::to_string(result.file.size()) + " bytes with " + describe(result.used) + ", over the " +
                           std::to_string(options.largestFile) + " the loader takes: trying " + describe(next));
    result.used = next;
  }
}

}  // namespace pictures
