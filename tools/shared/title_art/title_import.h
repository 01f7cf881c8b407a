// From a full-colour canvas to a title picture file: the one path that every title picture takes,
// painted by the generator or imported by lorva-pic. The text area is darkened where it is too
// bright for the viewer's text (unless asked not to), the colours are reduced to the shared
// palette, and when the file would be too large for the program's loader the colour count and
// the dithering are lowered until it fits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shared/pbm/pbm_writer.h"
#include "shared/title_art/palette_reduction.h"
#include "shared/title_art/rgb_image.h"

namespace pictures {

// The largest picture file the program's loader accepts.
inline constexpr std::size_t kLargestPictureFile = 65'279;

struct ImportOptions {
  Reduction reduction;
  bool darken = true;  // darken the text area's bright blocks
  // The file must come to no more than this: the loader's limit for every picture made; a small
  // canvas (the fuzz target's) takes a limit as small, so that it too has to shrink.
  std::size_t largestFile = kLargestPictureFile;
  // The work an import may take, each step a reduction of the whole canvas: the darkening aims
  // from just under the text's limit 0.02 lower each time (ten reach 0.09, below which it stops),
  // and the shrinking lowers dithering and colours a step at a time (at most about fifteen steps
  // reach 16 colours undithered). A picture made takes them all; the fuzz target, a few.
  int darkeningRounds = 10;
  int mostShrinks = std::numeric_limits<int>::max();
};

struct ImportedPicture {
  pbm::Picture picture;
  std::vector<std::uint8_t> file;  // the picture as written
  Reduction used;                  // what it took to fit
  bool fits = false;               // false: even the fewest colours, undithered (or the most shrinks), are too large
  std::vector<std::string> steps;  // one line for each time the file had to shrink
};

ImportedPicture importCanvas(const RgbImage& canvas, const ImportOptions& options);

}  // namespace pictures
