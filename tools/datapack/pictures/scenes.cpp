/*
 * A fixed table pairs each picture's name and description with its paint function, which is stored
 * here but not called.
 */
#include "scenes.h"

#include <array>

namespace pictures {

std::span<const Scene> titleScenes() {
  // Static because the returned span only points at the array. Keep the 10 in step with the rows:
  // too few leave blank entries at the end.
  static const std::array<Scene, 10> scenes{{
      {"1.lbm", "Orbital station above a blue world", paintOrbitalStation},
      {"5.lbm", "Ringed giant", paintRingedGiant},
      {"9.lbm", "Emission nebula", paintEmissionNebula},
      {"10.lbm", "Spiral galaxy", paintSpiralGalaxy},
      {"13.lbm", "The fleet", paintFleet},
      {"14.lbm", "The last citadel", paintCitadel},
      {"16.lbm", "Alien shore", paintAlienShore},
      {"17.lbm", "Sunrise over a moon", paintMoonrise},
      {"18.lbm", "Asteroid mine", paintAsteroidMine},
      {"20.lbm", "Jump gate", paintJumpGate},
  }};
  return scenes;
}

}  // namespace pictures
