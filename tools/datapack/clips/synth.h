// The pieces the clips are made of: oscillators, sweeps, noise and envelopes, all computed sample
// by sample. Every tone keeps its partials below half the sample rate, so nothing folds back as a
// whistle.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace clips {

using Samples = std::vector<float>;

// The rate the clips are composed at. The card plays them at its own 11,111 samples a second and
// their headers say so; every note therefore sounds 0.8 % higher and shorter than its written
// frequency and length, far too little to hear, and the samples stay the ones the reader has
// always played.
inline constexpr int kComposedRate = 11'025;
inline constexpr float kNyquist = kComposedRate / 2.0f;

// The number of samples in `seconds`, rounded to an even number so that the data needs no pad byte.
std::size_t samplesFor(float seconds);

// A tone whose frequency may change over time; phase runs on continuously, so sweeps are smooth.
// `partials` lists the strength of harmonics 1, 2, 3, ...; those at or above the Nyquist
// frequency are left out.
Samples tone(std::size_t count, const std::function<float(float)>& frequencyAt,
             const std::vector<float>& partials = {1});
// Frequency modulation: a carrier whose phase is pushed by a modulator at `ratio` times its
// frequency, with a modulation index that may change over time.
Samples fmTone(std::size_t count, float carrier, float ratio, const std::function<float(float)>& indexAt);
// Deterministic white noise, then a one-pole low-pass at `cutoff` Hz.
Samples noise(std::size_t count, unsigned seed, float cutoff);

// Shapes: each multiplies a clip by a gain that depends on the time in seconds.
void applyEnvelope(Samples& samples, const std::function<float(float)>& gainAt);
// A quick fade in over `attack` seconds and out over `release` seconds, on cosine curves, so that
// a clip starts and ends at rest without a click.
void fadeEdges(Samples& samples, float attack, float release);

// Adds `b` into `a` (from sample `offset` on), scaled by `gain`.
void mixInto(Samples& a, const Samples& b, float gain, std::size_t offset = 0);
// Scales the clip so that its loudest sample reaches `peak`.
void normalise(Samples& samples, float peak);

// Envelope shapes, in seconds.
float exponentialDecay(float t, float halfLife);
float linearRamp(float t, float from, float to, float duration);

}  // namespace clips
