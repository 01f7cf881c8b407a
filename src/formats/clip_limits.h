// What the sound card driver takes of a clip file: it skips the file's first 44 bytes unread and
// plays up to 32,767 bytes after them as unsigned 8-bit mono samples; the card's rate comes from a
// time constant set for 11,025 samples a second. The reader's driver and the clip tools share it.
#pragma once

#include <cstdint>

namespace formats {

inline constexpr std::int32_t kClipRate = 11025;              // the rate the driver sets the card for
inline constexpr std::uint16_t kClipMaxSampleBytes = 0x7FFF;  // 32,767
inline constexpr std::int32_t kClipHeaderBytes = 44;

}  // namespace formats
