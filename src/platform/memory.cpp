/*
 * Backs the address space with one zeroed allocation, passed between successive objects through a
 * thread-local slot.
 */
#include "platform/memory.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace platform {

namespace {
void checkRange(std::uint32_t linear, std::size_t count) {
  // Comparing count with the room left avoids a sum that could overflow; an empty range at the
  // very end passes.
  if (linear > Memory::kSize || count > Memory::kSize - linear) {
    throw std::out_of_range("memory range outside the address space");
  }
}
}  // namespace

Memory::Kept& Memory::spare() {
  thread_local Kept kept;
  return kept;
}

Memory::Memory() {
  Kept& kept = spare();
  if (kept.bytes) {
    // The move empties the slot, so the destructor can fill it again.
    bytes_ = std::move(kept.bytes);
    for (std::uint32_t piece = 0; piece < kSize; piece += kPieceBytes) {
      if ((kept.written & pieceBit(piece)) != 0) std::memset(bytes_.get() + piece, 0, kPieceBytes);
    }
    return;
  }
  // Zero pages from the system, which cost nothing until touched.
  bytes_.reset(static_cast<std::uint8_t*>(std::calloc(kSize, 1)));
  if (!bytes_) throw std::bad_alloc();
}

Memory::~Memory() {
  Kept& kept = spare();
  // The slot holds one allocation; if it is full, this object's own is freed with bytes_.
  if (kept.bytes) return;
  kept.bytes = std::move(bytes_);
  kept.written = written_;
}

std::span<std::uint8_t> Memory::bytes(std::uint32_t linear, std::size_t count) {
  checkRange(linear, count);
  // With a count of 0 at address 0, the last-byte sum would wrap.
  if (count > 0) {
    for (std::uint32_t piece = linear / kPieceBytes; piece <= (linear + count - 1) / kPieceBytes; ++piece) {
      written_ |= pieceBit(piece * kPieceBytes);
    }
  }
  return {bytes_.get() + linear, count};
}

std::span<const std::uint8_t> Memory::bytes(std::uint32_t linear, std::size_t count) const {
  checkRange(linear, count);
  return {bytes_.get() + linear, count};
}

}  // namespace platform
