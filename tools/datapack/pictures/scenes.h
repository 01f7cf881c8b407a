// The ten title pictures: a far-future scene each, painted from code. A scene keeps its bright
// subject to the right and low, where no text runs, and leaves the left and the top calm.
#pragma once

#include <span>
#include <string_view>

#include "datapack/pictures/paint.h"
#include "shared/title_art/rgb_image.h"

namespace pictures {

struct Scene {
  std::string_view file;  // the file name in the picture folder
  std::string_view title;
  RgbImage (*paint)();
  int colours = 160;  // art colours; fewer colours, wider bands, a smaller file
  TextCalm calm;
};

RgbImage paintOrbitalStation();
RgbImage paintRingedGiant();
RgbImage paintEmissionNebula();
RgbImage paintSpiralGalaxy();
RgbImage paintFleet();
RgbImage paintCitadel();
RgbImage paintAlienShore();
RgbImage paintMoonrise();
RgbImage paintAsteroidMine();
RgbImage paintJumpGate();

// In the order of the picture numbers 1 to 10.
std::span<const Scene> titleScenes();

}  // namespace pictures
