// Deterministic noise for the scenes: the same numbers on every machine and every build, so the
// pictures come out byte for byte the same. Nothing here depends on the standard library's
// random distributions, whose results differ between implementations.
#pragma once

#include <cstdint>

namespace pictures {

// A well-mixed 32-bit hash of two coordinates and a seed.
std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
// The hash as a number from 0 up to 1.
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Smooth value noise from 0 to 1 with features about one unit apart.
float valueNoise(float x, float y, std::uint32_t seed);
// Several octaves of value noise, each twice as fine and half as strong; from 0 to 1.
float fractalNoise(float x, float y, std::uint32_t seed, int octaves);

// A small counter-based generator for scattering things (stars, windows, ships).
class Scatter {
 public:
  explicit Scatter(std::uint32_t seed) : seed_(seed) {}
  float next01() { return hash01(static_cast<std::int32_t>(counter_++), 0, seed_); }
  int nextInt(int below) { return static_cast<int>(next01() * static_cast<float>(below)) % below; }
  float between(float low, float high) { return low + (high - low) * next01(); }

 private:
  std::uint32_t seed_;
  std::uint32_t counter_ = 0;
};

}  // namespace pictures
