// Writes a picture as a PNG in the colours the screen shows: each colour-map byte goes through the
// 6-bit palette of the screen and back to 8 bits. `scale` enlarges it, each pixel a square block.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "shared/pbm/pbm_writer.h"

namespace pictures {

// Written whole or not at all (formats::OutputFile). Throws std::runtime_error with the one line
// saying why when the file cannot be written, the old file then as it was.
void writeScreenPng(const std::filesystem::path& path, const pbm::Picture& picture, int scale = 1);

// The same for a frame already in RGB triples, `width` x `height`.
void writeRgbPng(const std::filesystem::path& path, std::span<const std::uint8_t> rgb, int width, int height,
                 int scale = 1);

}  // namespace pictures
