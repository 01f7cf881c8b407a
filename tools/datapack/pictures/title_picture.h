// From a scene to the picture file the program reads.
#pragma once

#include "pbm/pbm_writer.h"
#include "scenes.h"
#include "title_import.h"

namespace pictures {

// Paints the scene, calms its text area and takes it through the import path, undithered.
ImportedPicture titlePicture(const Scene& scene);

}  // namespace pictures
