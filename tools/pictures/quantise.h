// Reduces a painted canvas to a title picture: the colours the art needs, chosen by median cut
// and refined by a few rounds of k-means, in the palette indices the interface leaves free;
// the interface colours in their own indices. No dithering: a smooth gradient becomes flat
// bands, which is what keeps the compressed picture small.
#pragma once

#include <vector>

#include "pbm/pbm_writer.h"
#include "rgb_image.h"

namespace pictures {

// The palette indices the art may use, from 0 up: 208 of them.
std::vector<std::uint8_t> artIndices();

// Colour 0 is black, so the screen's border stays black; `colours` is how many art colours at
// most (the rest of the free indices stay black).
pbm::Picture quantise(const RgbImage& image, int colours);

}  // namespace pictures
