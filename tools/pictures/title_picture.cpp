#include "title_picture.h"

#include "legibility.h"
#include "quantise.h"

namespace pictures {

pbm::Picture titlePicture(const Scene& scene) {
  RgbImage image = scene.paint();
  calmTextArea(image, scene.calm);
  // Reducing the colours moves a block's mean a little either way, so the canvas aims below the
  // limit and aims lower again in the rare case that the reduced picture still passes it.
  for (double aim = kBrightestTextBlock - 0.03;; aim -= 0.02) {
    RgbImage darkened = image;
    darkenTextArea(darkened, aim);
    pbm::Picture picture = quantise(darkened, scene.colours);
    if (brightestTextBlock(picture).meanLuminance <= kBrightestTextBlock || aim < 0.1) return picture;
  }
}

}  // namespace pictures
