// What the reader's sound driver makes of a clip file: it skips the first 44 bytes unread, takes
// up to 32,767 bytes after them as unsigned 8-bit mono samples and plays them at the one rate its
// DSP time constant gives the card. A clip sounds in the reader as it sounds elsewhere only when
// its header is the canonical 44-byte one that says exactly that.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/clip_limits.h"

namespace clips {

// The driver asks the DSP for the time constant 256 - 1,000,000 / Freq; the card then plays
// 1,000,000 / (256 - time constant) samples a second.
inline constexpr int kTimeConstant = 256 - 1'000'000 / formats::kClipRate;
inline constexpr int kCardRate = 1'000'000 / (256 - kTimeConstant);
static_assert(kCardRate == 11'111);

inline constexpr std::size_t kHeaderSize = formats::kClipHeaderBytes;
inline constexpr std::size_t kMaxSampleBytes = formats::kClipMaxSampleBytes;  // 32,767
// The longest clip a writer makes: an even count, so that no pad byte follows the data.
inline constexpr std::size_t kMaxClipSamples = kMaxSampleBytes - kMaxSampleBytes % 2;

inline constexpr std::uint8_t kSilence = 128;

}  // namespace clips
