// The 1 MB real-mode address space: conventional memory with the heap, video memory at 0xA0000,
// text memory at 0xB8000.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/far_ptr.h"

namespace platform {

class Memory {
 public:
  static constexpr std::uint32_t kSize = 0x100000;
  static constexpr std::uint32_t kVideoBase = 0xA0000;
  static constexpr std::uint32_t kVideoBytes = 64000;  // mode 0x13: 320 x 200
  static constexpr std::uint32_t kTextBase = 0xB8000;
  static constexpr std::uint32_t kTextBytes = 4000;    // mode 3: 80 x 25 cells of two bytes

  Memory() : bytes_(kSize, 0) {}

  std::uint8_t read(std::uint32_t linear) const { return bytes_[linear & (kSize - 1)]; }
  void write(std::uint32_t linear, std::uint8_t value) { bytes_[linear & (kSize - 1)] = value; }

  // `count` bytes from `linear`, which must lie inside the address space.
  std::span<std::uint8_t> bytes(std::uint32_t linear, std::size_t count);
  std::span<const std::uint8_t> bytes(std::uint32_t linear, std::size_t count) const;

  std::span<const std::uint8_t> frameBuffer() const { return bytes(kVideoBase, kVideoBytes); }
  std::span<const std::uint8_t> textScreen() const { return bytes(kTextBase, kTextBytes); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace platform
