// The heap in conventional memory: blocks of up to 65,535 bytes, addressed as segment:offset,
// sized to the byte, so "largest free block" is exact and a test can set it to any value.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/far_ptr.h"

namespace platform {

class Heap {
 public:
  static constexpr std::uint32_t kStart = 0x10000;  // above the program's image
  static constexpr std::uint32_t kLimit = 0xA0000;  // video memory begins here
  static constexpr std::uint32_t kMaxBytes = kLimit - kStart;
  static constexpr std::uint32_t kDefaultBytes = 550 * 1024;  // a PC with about 550 KB free
  static constexpr std::uint32_t kMaxBlock = 65535;

  explicit Heap(std::uint32_t bytes = kDefaultBytes);

  // Empties the heap and gives it a new size (at most kMaxBytes).
  void reset(std::uint32_t bytes);

  // The lowest free block that holds `bytes`, or nothing when no free block is large enough.
  std::optional<FarPtr> take(std::uint32_t bytes);
  // The highest block that holds `bytes` and lies inside one aligned page of `pageBytes` (a DMA
  // buffer's need), or nothing. Taken from the top, such a block leaves the large free run below
  // it whole, however the blocks under it come and go.
  std::optional<FarPtr> takeHighestWithinPage(std::uint32_t bytes, std::uint32_t pageBytes);
  // Gives back a block taken with exactly this size; anything else is a fault of the caller.
  void release(FarPtr block, std::uint32_t bytes);

  std::int32_t largestFree() const;
  std::uint32_t size() const { return size_; }

  // True when [linear, linear + count) lies inside one block that is held.
  bool holds(std::uint32_t linear, std::uint32_t count) const;

 private:
  std::uint32_t size_ = 0;
  std::map<std::uint32_t, std::uint32_t> free_;  // start -> length, no two adjacent
  std::map<std::uint32_t, std::uint32_t> held_;  // start -> length
  // The block the last access was found in: most accesses fall in the same block as the one
  // before, so the map is asked only when the block changes. Cleared whenever a block goes.
  mutable std::uint32_t lastStart_ = 0;
  mutable std::uint32_t lastEnd_ = 0;
};

}  // namespace platform
