/*
 * Builds noise in layers: hash mixes integers, hash01 scales the result, valueNoise blends four
 * such values and fractalNoise sums several blends. No state is kept, so altering a constant or
 * shift changes whatever is painted from it.
 */
#include "datapack/pictures/noise.h"

#include <cmath>

namespace pictures {

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  // Keeping 24 bits lets the float hold the number exactly, so the largest result is 16777215 /
  // 16777216 and never rounds up to 1.
  return static_cast<float>(hash(x, y, seed) >> 8) / 16777216.0f;
}

float valueNoise(float x, float y, std::uint32_t seed) {
  // Unlike a cast, floor takes -0.3 to -1, so tx is 0.7 and not negative.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx);
  const auto iy = static_cast<std::int32_t>(fy);
  const float tx = x - fx;
  const float ty = y - fy;
  const float sx = tx * tx * (3 - 2 * tx);
  const float sy = ty * ty * (3 - 2 * ty);
  const float top = hash01(ix, iy, seed) + (hash01(ix + 1, iy, seed) - hash01(ix, iy, seed)) * sx;
  const float bottom = hash01(ix, iy + 1, seed) + (hash01(ix + 1, iy + 1, seed) - hash01(ix, iy + 1, seed)) * sx;
  return top + (bottom - top) * sy;
}

float fractalNoise(float x, float y, std::uint32_t seed, int octaves) {
  float sum = 0;
  float weight = 1;
  float total = 0;
  for (int octave = 0; octave < octaves; ++octave) {
    sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
    x *= 2.03f;
    y *= 2.03f;
  }
  // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that restores the range. `octaves`
  // must be at least 1, or this is 0 / 0.
  return sum / total;
}

}  // namespace pictures
