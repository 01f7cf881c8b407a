// From a scene to the picture file the program reads.
#pragma once

#include "datapack/pictures/scenes.h"
#include "shared/pbm/pbm_writer.h"
#include "shared/title_art/title_import.h"

namespace pictures {

// Paints the scene, calms its text area and takes it through the import path, undithered.
ImportedPicture titlePicture(const Scene& scene);

}  // namespace pictures
