/*
 * Each draw steps the seed, even for n of 0, then scales it into range.
 */
#include "platform/random_generator.h"

namespace platform {

std::uint16_t RandomGenerator::below(std::uint16_t n) {
  ++draws_;
  seed_ = seed_ * 134775813u + 1u;
  if (n == 0) return 0;
  // The product needs 64 bits: a seed of 0x80000000 with n 10 gives 5.
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(seed_) * n) >> 32);
}

}  // namespace platform
