// Writes a picture as a PNG in the colours the screen shows: each colour-map byte goes through the
// 6-bit palette of the screen and back to 8 bits.
#pragma once

#include <filesystem>

#include "pbm/pbm_writer.h"

namespace pictures {

// Throws std::runtime_error when the file cannot be written.
void writeScreenPng(const std::filesystem::path& path, const pbm::Picture& picture);

}  // namespace pictures
