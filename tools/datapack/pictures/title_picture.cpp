/*
 * Turns a scene into an imported picture, calming the canvas before its colours are reduced.
 */
#include "datapack/pictures/title_picture.h"

namespace pictures {

ImportedPicture titlePicture(const Scene& scene) {
  RgbImage image = scene.paint();
  calmTextArea(image, scene.calm);
  return importCanvas(image, {.reduction = {.colours = scene.colours, .dithering = 0}, .darken = true});
}

}  // namespace pictures
