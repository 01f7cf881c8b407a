#include "datapack/clips/clips.h"

#include <array>
#include <cmath>

#include "formats/data_pack.h"

namespace clips {
namespace {

// A rising sweep with a breath of air under it, ending in a bright pop.
Samples risingPop() {
  const std::size_t count = samplesFor(0.42f);
  Samples sweep = tone(count, [](float t) { return 180.0f * std::exp2(std::min(t, 0.3f) / 0.15f); }, {1, 0.3f, 0.1f});
  applyEnvelope(sweep, [](float t) {
    return linearRamp(t, 0.2f, 1, 0.25f) * (t < 0.3f ? 1 : exponentialDecay(t - 0.3f, 0.03f));
  });
  Samples air = noise(count, 7, 1800);
  applyEnvelope(air, [](float t) { return std::sin(3.14159f * std::min(t / 0.32f, 1.0f)); });
  Samples pop = fmTone(samplesFor(0.12f), 1320, 1.5f, [](float t) { return 2.5f * exponentialDecay(t, 0.02f); });
  applyEnvelope(pop, [](float t) { return exponentialDecay(t, 0.025f); });
  fadeEdges(pop, 0.003f, 0.04f);

  Samples out = sweep;
  mixInto(out, air, 0.5f);
  mixInto(out, pop, 0.8f, samplesFor(0.28f));
  out.resize(count);
  fadeEdges(out, 0.008f, 0.03f);
  normalise(out, kPeak);
  return out;
}

// Two soft bell notes falling a fifth.
Samples fallingChime() {
  const std::size_t count = samplesFor(0.52f);
  const auto bell = [](float frequency, float seconds) {
    Samples note =
        fmTone(samplesFor(seconds), frequency, 1.4f, [](float t) { return 1.8f * exponentialDecay(t, 0.06f); });
    applyEnvelope(note, [](float t) { return exponentialDecay(t, 0.09f); });
    // A strike of a few milliseconds and a tail that dies away, so neither end of a note clicks.
    fadeEdges(note, 0.004f, 0.08f);
    return note;
  };
  Samples out(count, 0);
  mixInto(out, bell(784, 0.36f), 0.8f);
  mixInto(out, bell(523, 0.4f), 1.0f, samplesFor(0.12f));
  out.resize(count);
  fadeEdges(out, 0.004f, 0.05f);
  normalise(out, kPeak);
  return out;
}

// Two quick rising notes: a cheerful "got it".
Samples okBlip() {
  const std::size_t half = samplesFor(0.045f);
  Samples out;
  for (const float f : {880.0f, 1320.0f}) {
    Samples note = tone(half, [f](float) { return f; }, {1, 0.2f});
    applyEnvelope(note, [](float t) { return exponentialDecay(t, 0.03f); });
    fadeEdges(note, 0.003f, 0.012f);
    mixInto(out, note, 1, out.size());
  }
  normalise(out, kPeak);
  return out;
}

// A clean sine beep.
Samples pureBeep() {
  Samples out = tone(samplesFor(0.06f), [](float) { return 1175.0f; });
  applyEnvelope(out, [](float t) { return exponentialDecay(t, 0.025f); });
  fadeEdges(out, 0.004f, 0.015f);
  normalise(out, kPeak);
  return out;
}

// A hollow, square-ish note that sags in pitch.
Samples hollowBeep() {
  Samples out =
      tone(samplesFor(0.08f), [](float t) { return 587.0f * (1 - 0.6f * t); }, {1, 0, 0.33f, 0, 0.2f, 0, 0.14f});
  applyEnvelope(out, [](float t) { return exponentialDecay(t, 0.04f); });
  fadeEdges(out, 0.003f, 0.015f);
  normalise(out, kPeak);
  return out;
}

// A short high tick.
Samples highTick() {
  Samples out = tone(samplesFor(0.05f), [](float) { return 1760.0f; }, {1, 0, -0.11f, 0, 0.04f});
  applyEnvelope(out, [](float t) { return exponentialDecay(t, 0.012f); });
  fadeEdges(out, 0.002f, 0.012f);
  normalise(out, kPeak);
  return out;
}

// A round "bloop": frequency modulation that dies away faster than the note.
Samples bloop() {
  Samples out = fmTone(samplesFor(0.1f), 660, 2, [](float t) { return 2.2f * exponentialDecay(t, 0.02f); });
  applyEnvelope(out, [](float t) { return exponentialDecay(t, 0.04f); });
  fadeEdges(out, 0.003f, 0.02f);
  normalise(out, kPeak);
  return out;
}

// A quick upward sweep.
Samples risingBleep() {
  Samples out = tone(samplesFor(0.12f), [](float t) { return 450.0f * std::exp2(t / 0.12f * 1.64f); }, {1, 0.25f});
  applyEnvelope(out, [](float t) { return 1 - 0.6f * t / 0.12f; });
  fadeEdges(out, 0.005f, 0.025f);
  normalise(out, kPeak);
  return out;
}

// Two slightly detuned high notes that shimmer like glass.
Samples glassBleep() {
  const std::size_t count = samplesFor(0.14f);
  Samples out = tone(count, [](float) { return 2093.0f; }, {1, 0.3f});
  mixInto(out, tone(count, [](float) { return 2101.0f; }), 0.8f);
  applyEnvelope(out, [](float t) { return exponentialDecay(t, 0.035f); });
  fadeEdges(out, 0.002f, 0.03f);
  normalise(out, kPeak);
  return out;
}

}  // namespace

std::span<const Clip> interfaceClips() {
  static const std::array<Clip, 9> clips{{
      {formats::fileName(formats::kLongClips[0]), "a rising sweep ending in a pop", risingPop},
      {formats::fileName(formats::kLongClips[1]), "two bell notes falling a fifth", fallingChime},
      {formats::fileName(formats::kStepClips[0]), "two quick rising notes", okBlip},
      {formats::fileName(formats::kStepClips[1]), "a clean sine beep", pureBeep},
      {formats::fileName(formats::kStepClips[2]), "a hollow note sagging in pitch", hollowBeep},
      {formats::fileName(formats::kStepClips[3]), "a short high tick", highTick},
      {formats::fileName(formats::kStepClips[4]), "a round frequency-modulated bloop", bloop},
      {formats::fileName(formats::kStepClips[5]), "a quick upward sweep", risingBleep},
      {formats::fileName(formats::kStepClips[6]), "two detuned high notes like glass", glassBleep},
  }};
  return clips;
}

}  // namespace clips
