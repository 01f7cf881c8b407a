#include "title_picture.h"

#include "quantise.h"

namespace pictures {

pbm::Picture titlePicture(const Scene& scene) {
  RgbImage image = scene.paint();
  calmTextArea(image, scene.calm);
  return quantise(image, scene.colours);
}

}  // namespace pictures
