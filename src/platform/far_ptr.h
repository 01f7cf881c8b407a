// A real-mode address: segment and offset, as the program hands blocks around.
#pragma once

#include <cstdint>

namespace platform {

struct FarPtr {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;

  // The 20-bit physical address; the carry past 1 MB wraps, as on a machine without A20.
  constexpr std::uint32_t linear() const { return ((static_cast<std::uint32_t>(segment) << 4) + offset) & 0xFFFFF; }
  // The same address moved on by `bytes` within its segment: the offset wraps at 64 KB.
  constexpr FarPtr plus(std::uint16_t bytes) const {
    return FarPtr{segment, static_cast<std::uint16_t>(offset + bytes)};
  }
  static constexpr FarPtr fromLinear(std::uint32_t linear) {
    return FarPtr{static_cast<std::uint16_t>(linear >> 4), static_cast<std::uint16_t>(linear & 0xF)};
  }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

inline constexpr FarPtr kNil{0, 0};
inline constexpr std::uint16_t kVideoSegment = 0xA000;
inline constexpr std::uint16_t kTextSegment = 0xB800;

}  // namespace platform
