// Sound clips as the program plays them: a canonical 44-byte RIFF WAVE header (PCM, one channel,
// 8-bit unsigned samples, 11,025 samples a second) and the samples right after it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace clips {

inline constexpr int kSampleRate = 11'025;
inline constexpr std::size_t kHeaderSize = 44;

// Turns samples from -1 to 1 into 8-bit unsigned ones around 128 (rounded, with a little
// triangular dither so that quiet tails fade out smoothly rather than in steps), behind the header.
// Samples beyond -1 or 1 are clipped; the clip makers keep well inside.
std::vector<std::uint8_t> writeWav(std::span<const float> samples);

}  // namespace clips
