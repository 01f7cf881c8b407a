// From a sound in any form to the samples of a clip the reader plays as meant: resampled to the
// card's rate, optionally normalised, fitted to the reader's limit, faded out to silence.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "authoring/clip_tool/sound_file.h"
#include "shared/clip_file/clip_format.h"

namespace clip_tool {

struct MakeOptions {
  bool normalise = false;  // scale the loudest sample to kNormalPeak
  bool cut = false;        // keep what fits instead of refusing a sound that is too long
  // The sample bytes a clip may take: the reader's 32,767 for every clip made. The fuzz target
  // takes fewer, so that its short inputs reach the limit and the cut.
  std::size_t mostSampleBytes = clips::kMaxSampleBytes;
  // libsamplerate's best converter for every clip made; the fuzz target's is its quickest, which
  // runs the same code of ours.
  bool quickResampling = false;
};

inline constexpr float kNormalPeak = 0.9f;
inline constexpr double kFadeSeconds = 0.01;

struct MadeClip {
  std::vector<float> samples;  // at the card's rate, ending on exact silence
  std::size_t fullLength = 0;  // samples at the card's rate before any cut
  bool wasCut = false;
};

// How much of a sound file makeClip can use: the longest clip, and a little for the resampler's
// filter to settle on.
inline constexpr double kSecondsUsed = 3.0;
static_assert(kSecondsUsed * clips::kCardRate > clips::kMaxClipSamples + 256);

// The rates the resampler takes to the card's rate: it changes a rate by 256 times at most.
inline constexpr int kLowestRate = (clips::kCardRate + 255) / 256;  // 44
inline constexpr int kHighestRate = clips::kCardRate * 256;         // 2,844,416

// `sound` holds at least kSecondsUsed of the file, or all of it. Throws std::runtime_error, saying
// what is wrong with the sound, when it is empty, has a rate outside kLowestRate to kHighestRate,
// holds samples that are not numbers, or is too long and not to be cut.
MadeClip makeClip(MonoSound sound, const MakeOptions& options);

}  // namespace clip_tool
