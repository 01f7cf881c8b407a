/*
 * Binds ten picture files, by their place in the shared list of file names, to a caption and the
 * function that paints them.
 */
#include "datapack/pictures/scenes.h"

#include <array>

#include "formats/data_pack.h"

namespace pictures {

// The array is static, so the returned span stays valid after the call. Entries set only the first
// three fields: each scene gets the default 160 colours and a default-built calm.
std::span<const Scene> titleScenes() {
  static const std::array<Scene, 10> scenes{{
      {formats::fileName(formats::kTitlePictures[0]), "Orbital station above a blue world", paintOrbitalStation},
      {formats::fileName(formats::kTitlePictures[1]), "Ringed giant", paintRingedGiant},
      {formats::fileName(formats::kTitlePictures[2]), "Emission nebula", paintEmissionNebula},
      {formats::fileName(formats::kTitlePictures[3]), "Spiral galaxy", paintSpiralGalaxy},
      {formats::fileName(formats::kTitlePictures[4]), "The fleet", paintFleet},
      {formats::fileName(formats::kTitlePictures[5]), "The last citadel", paintCitadel},
      {formats::fileName(formats::kTitlePictures[6]), "Alien shore", paintAlienShore},
      {formats::fileName(formats::kTitlePictures[7]), "Sunrise over a moon", paintMoonrise},
      {formats::fileName(formats::kTitlePictures[8]), "Asteroid mine", paintAsteroidMine},
      {formats::fileName(formats::kTitlePictures[9]), "Jump gate", paintJumpGate},
  }};
  return scenes;
}

}  // namespace pictures
