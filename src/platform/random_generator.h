// The seeded pseudo-random generator: a 32-bit linear congruential sequence; a draw below n takes
// the high part of seed * n, so every value from 0 to n - 1 is about equally likely.
#pragma once

#include <cstdint>

namespace platform {

class RandomGenerator {
 public:
  void seed(std::uint32_t value) { seed_ = value; }
  // A number from 0 to n - 1; 0 when n is 0.
  std::uint16_t below(std::uint16_t n);
  std::uint64_t draws() const { return draws_; }

 private:
  std::uint32_t seed_ = 0;
  std::uint64_t draws_ = 0;
};

}  // namespace platform
