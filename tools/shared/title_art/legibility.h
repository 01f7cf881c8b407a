// How well light text reads over a title picture, measured as the screen shows it: each colour
// map byte becomes the DAC's 6 bits, widened to 8 as round(v * 255 / 63) the way screenshots
// widen it, linearised from sRGB and weighed as relative luminance (0.2126 R + 0.7152 G +
// 0.0722 B). The article viewer writes over nearly the whole picture, so its text area is
// judged in 8 x 8 blocks: a block whose mean is too bright swallows the letters drawn on it,
// while a single bright star inside a dark block does not.
#pragma once

#include <cstdint>
#include <vector>

#include "shared/pbm/pbm_writer.h"
#include "shared/title_art/rgb_image.h"

namespace pictures {

// The viewer's text area, in whole 8 x 8 blocks aligned to the screen's grid.
inline constexpr int kTextAreaLeft = 8;
inline constexpr int kTextAreaRight = 312;  // one past the last column
inline constexpr int kTextAreaTop = 0;
inline constexpr int kTextAreaBottom = 192;  // one past the last row
inline constexpr int kBlockSize = 8;

// The text area of a picture or canvas of any size: the screen's margins kept, in whole blocks
// from its top left. Of the screen's size, the area above; of one too small, no block.
struct TextArea {
  int left = kTextAreaLeft;
  int top = kTextAreaTop;
  int columns = 0;  // blocks across
  int rows = 0;     // blocks down
};
TextArea textAreaOf(int width, int height);

// The brightest mean a block of the text area may have.
inline constexpr double kBrightestTextBlock = 0.30;

// Relative luminance, 0 to 1, of a colour as the DAC's 6-bit channels hold it.
double relativeLuminance6(int red6, int green6, int blue6);
// Of a colour map entry (8 bits a channel, as the file stores it).
double relativeLuminance(pbm::Colour colour);

// The usual contrast ratio between two luminances, at least 1: (lighter + 0.05) / (darker + 0.05).
double contrastRatio(double luminanceA, double luminanceB);

struct TextBlock {
  int x = 0;  // the block's top-left pixel
  int y = 0;
  double meanLuminance = 0;
};

// Every block of the text area, row by row from the top left.
std::vector<TextBlock> textBlocks(const pbm::Picture& picture);
// The block with the highest mean (the first one on a tie).
TextBlock brightestTextBlock(const pbm::Picture& picture);

// Darkens a painted canvas (sRGB, 0 to 1) until no block of the text area has a mean luminance
// above `ceiling`. Each block too bright gets the factor that brings it down, spread smoothly over
// the blocks next to it, and light is scaled in linear terms: shapes, shading and the stars
// within a bright area stay, only dimmer, and no block edge shows. The rest is left as it is.
void darkenTextArea(RgbImage& image, double ceiling);

}  // namespace pictures
