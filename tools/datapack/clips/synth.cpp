/*
 * Computes clips as float samples, taking the time from the sample index at the composed rate.
 * tone, fmTone and noise create clips; the other steps change one in place. Time starts at 0 in
 * every clip, so a part needs its envelope before mixInto places it at an offset. Nothing here
 * clamps the samples, so a mix may pass full scale until normalise scales it.
 */
#include "datapack/clips/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace clips {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(kComposedRate);

float secondsAt(std::size_t i) { return static_cast<float>(i) / kRate; }

}  // namespace

std::size_t samplesFor(float seconds) {
  const auto count = static_cast<std::size_t>(std::lround(seconds * kRate));
  // An odd count gains one sample: 0.12 s is 1323 samples and becomes 1324.
  return count + count % 2;
}

Samples tone(std::size_t count, const std::function<float(float)>& frequencyAt, const std::vector<float>& partials) {
  Samples out(count);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float f = frequencyAt(secondsAt(i));
    float v = 0;
    for (std::size_t h = 0; h < partials.size(); ++h) {
      const auto harmonic = static_cast<float>(h + 1);
      // Harmonics only rise, so the first one too high ends the loop. The limit is about 5071 Hz:
      // a 1760 Hz tone keeps harmonic 2 (3520) and loses 3 (5280).
      if (f * harmonic >= kNyquist * 0.92f) break;
      v += partials[h] * std::sin(static_cast<float>(phase * harmonic));
    }
    out[i] = v;
    phase += kTwoPi * f / kRate;
    // Keeps the phase small enough for the float cast to stay precise. Taking off whole turns
    // leaves every whole-numbered harmonic unchanged.
    if (phase > 1e6) phase = std::fmod(phase, static_cast<double>(kTwoPi));
  }
  return out;
}

Samples fmTone(std::size_t count, float carrier, float ratio, const std::function<float(float)>& indexAt) {
  Samples out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = secondsAt(i);
    const float modulator = std::sin(kTwoPi * carrier * ratio * t);
    out[i] = std::sin(kTwoPi * carrier * t + indexAt(t) * modulator);
  }
  return out;
}

Samples noise(std::size_t count, unsigned seed, float cutoff) {
  Samples out(count);
  // The share of the way to each new value that the filter moves: about 0.64 at 1800 Hz, nearer 0
  // for lower cutoffs.
  const float k = 1 - std::exp(-kTwoPi * cutoff / kRate);
  float state = 0;
  // The 1 keeps seed 0 from starting at zero, where the xorshift would stay forever.
  std::uint32_t h = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < count; ++i) {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    const float white = static_cast<float>(h >> 8) / 8388608.0f - 1;
    state += k * (white - state);
    out[i] = state;
  }
  return out;
}

void applyEnvelope(Samples& samples, const std::function<float(float)>& gainAt) {
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] *= gainAt(secondsAt(i));
}

void fadeEdges(Samples& samples, float attack, float release) {
  // Measured to the last sample, so the gain there is exactly 0; the clip must not be empty.
  const float length = secondsAt(samples.size() - 1);
  applyEnvelope(samples, [=](float t) {
    float g = 1;
    if (t < attack) g *= 0.5f - 0.5f * std::cos(3.14159265f * t / attack);
    const float left = length - t;
    if (left < release) g *= 0.5f - 0.5f * std::cos(3.14159265f * std::max(0.0f, left) / release);
    return g;
  });
}

void mixInto(Samples& a, const Samples& b, float gain, std::size_t offset) {
  if (a.size() < offset + b.size()) a.resize(offset + b.size(), 0);
  for (std::size_t i = 0; i < b.size(); ++i) a[offset + i] += b[i] * gain;
}

void normalise(Samples& samples, float peak) {
  float loudest = 0;
  for (const float s : samples) loudest = std::max(loudest, std::abs(s));
  // A silent or empty clip stays as it is, which avoids dividing by zero.
  if (loudest <= 0) return;
  for (float& s : samples) s *= peak / loudest;
}

float exponentialDecay(float t, float halfLife) { return std::exp2(-t / halfLife); }

float linearRamp(float t, float from, float to, float duration) {
  return from + (to - from) * std::clamp(t / duration, 0.0f, 1.0f);
}

}  // namespace clips
