// The one writer of clips: a canonical 44-byte RIFF WAVE header (PCM, one channel, 8-bit unsigned
// samples at the card's rate) and the samples right after it, an even number of them ending on
// silence, so that the reader plays exactly what the header describes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "shared/clip_file/clip_format.h"

namespace clips {

// Turns samples from -1 to 1 at the card's rate into 8-bit unsigned ones around 128 (rounded,
// with a little triangular dither so that quiet tails fade out smoothly rather than in steps),
// behind the header. Samples beyond -1 or 1 are clipped. When the last sample is not silence, or
// the count is odd, silent samples are added: a pad byte after odd data would be played as a
// full-scale sample, and a clip that stops off silence ends with a click.
// Throws std::length_error when the result would hold more than kMaxClipSamples samples.
std::vector<std::uint8_t> writeClip(std::span<const float> samples);

// writeClip into the file at `path`, whole or not at all (formats::OutputFile); returns the number
// of samples written. Throws std::runtime_error with the one line saying why when the file cannot
// be written (the old file then as it was), and as writeClip does.
std::size_t saveClip(const std::filesystem::path& path, std::span<const float> samples);

}  // namespace clips
