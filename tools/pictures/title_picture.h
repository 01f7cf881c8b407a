// From a scene to the picture file the program reads.
#pragma once

#include <cstddef>

#include "pbm/pbm_writer.h"
#include "scenes.h"

namespace pictures {

// The largest picture file the program's loader accepts.
inline constexpr std::size_t kLargestPictureFile = 65'279;

// Paints the scene, calms its text area and reduces it to the shared palette.
pbm::Picture titlePicture(const Scene& scene);

}  // namespace pictures
