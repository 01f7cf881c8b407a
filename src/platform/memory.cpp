#include "platform/memory.h"

#include <stdexcept>

namespace platform {

namespace {
void checkRange(std::uint32_t linear, std::size_t count) {
  if (linear > Memory::kSize || count > Memory::kSize - linear) {
    throw std::out_of_range("memory range outside the address space");
  }
}
}  // namespace

std::span<std::uint8_t> Memory::bytes(std::uint32_t linear, std::size_t count) {
  checkRange(linear, count);
  return std::span<std::uint8_t>(bytes_).subspan(linear, count);
}

std::span<const std::uint8_t> Memory::bytes(std::uint32_t linear, std::size_t count) const {
  checkRange(linear, count);
  return std::span<const std::uint8_t>(bytes_).subspan(linear, count);
}

}  // namespace platform
