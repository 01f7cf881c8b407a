// The 1 MB real-mode address space: conventional memory with the heap, video memory at 0xA0000,
// text memory at 0xB8000.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/far_ptr.h"

namespace platform {

class Memory {
 public:
  static constexpr std::uint32_t kSize = 0x100000;
  static constexpr std::uint32_t kVideoBase = 0xA0000;
  static constexpr std::uint32_t kVideoBytes = 64000;  // mode 0x13: 320 x 200
  static constexpr std::uint32_t kTextBase = 0xB8000;
  static constexpr std::uint32_t kTextBytes = 4000;  // mode 3: 80 x 25 cells of two bytes

  Memory();
  ~Memory();
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  std::uint8_t read(std::uint32_t linear) const { return bytes_[linear & (kSize - 1)]; }
  void write(std::uint32_t linear, std::uint8_t value) {
    linear &= kSize - 1;
    written_ |= pieceBit(linear);
    bytes_[linear] = value;
  }

  // `count` bytes from `linear`, which must lie inside the address space. Bytes handed out for
  // writing count as written.
  std::span<std::uint8_t> bytes(std::uint32_t linear, std::size_t count);
  std::span<const std::uint8_t> bytes(std::uint32_t linear, std::size_t count) const;

  std::span<const std::uint8_t> frameBuffer() const { return bytes(kVideoBase, kVideoBytes); }
  std::span<const std::uint8_t> textScreen() const { return bytes(kTextBase, kTextBytes); }

 private:
  struct Release {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  using Bytes = std::unique_ptr<std::uint8_t[], Release>;
  // The megabyte in pieces of 64 KB: a bit for each piece that may hold a byte other than 0.
  static constexpr std::uint32_t kPieceBytes = 0x10000;
  using Pieces = std::uint16_t;
  static_assert(kSize / kPieceBytes == 16, "one bit for each piece");
  static constexpr Pieces pieceBit(std::uint32_t linear) { return static_cast<Pieces>(1U << (linear / kPieceBytes)); }

  // The megabyte of a machine that ends is kept for the next one on the same thread, which
  // clears only the pieces written: tests and fuzzing make thousands of machines one after
  // another, each touching a few pieces, and a megabyte fresh from the system costs a page fault
  // for every page touched, on every machine.
  struct Kept {
    Bytes bytes;
    Pieces written = 0;
  };
  static Kept& spare();
  Bytes bytes_;
  Pieces written_ = 0;
};

}  // namespace platform
