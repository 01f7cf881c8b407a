// Reduces a canvas to a title picture's palette: the art gets the palette indices the interface
// leaves free, the interface keeps its own colours in its own indices, and colour 0 is black so
// that the screen's border stays black. The colours are chosen by libimagequant, at the 6 bits a
// channel that the screen's palette holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/pbm/pbm_writer.h"
#include "shared/title_art/rgb_image.h"

namespace pictures {

// The palette indices the art may use, from 0 up: 208 of them.
std::vector<std::uint8_t> artIndices();

struct Reduction {
  int colours = 208;    // art colours at most, black among them (2 to 208)
  float dithering = 0;  // 0 (flat bands, which pack small) to 1 (full error diffusion)
  // The quantiser's effort: 1, its most careful, for every picture made; the fuzz target takes its
  // quickest, 10, which runs the same code of ours on a coarser choice of colours.
  int speed = 1;
  // Where the quantiser takes its memory: the C library's for every picture made. The fuzz target
  // keeps its own blocks for it, since under the address sanitizer each new block of the two
  // hundred kilobytes it takes for every reduction costs more than the reduction itself.
  void* (*allocate)(std::size_t) = nullptr;
  void (*release)(void*) = nullptr;
};

// A picture of the canvas's size (at most 65,535 a side). The same canvas and reduction give the
// same bytes on every machine: the quantiser runs on one thread.
// Throws std::runtime_error when the quantiser fails.
pbm::Picture reduceToTitlePalette(const RgbImage& image, const Reduction& reduction);

}  // namespace pictures
