// The clip tool's making path after the sound is decoded: interleaved samples of any channel count
// and rate are mixed down, resampled to the card's rate, cut or refused when too long, normalised
// and faded out, then written. The input gives the channel count, the rate, the options and how
// many more frames the file claims beyond those given; then the samples, as 16-bit integers or as
// raw 32-bit floats (a float file can hold any value). The clip is refused only for a reason of
// its own (no sound, a rate the tool cannot resample from, too long without --cut), and a clip that
// is made ends on exact silence, fits its limit and passes the clip check. The limit is 1,023
// sample bytes here, not the reader's 32,767, and the resampler its quickest, so that an input is
// short and quick and still reaches the limit and the cut.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "authoring/clip_tool/clip_making.h"
#include "authoring/clip_tool/sound_file.h"
#include "fuzz_support.h"
#include "shared/clip_file/clip_check.h"
#include "shared/clip_file/clip_writer.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kMostSampleBytes = 1'023;
// Rates that files have, the card's own, and each side of what the tool resamples from.
constexpr int kCommonRates[] = {8'000,  11'025, 11'111, 16'000, 22'050,    32'000,    44'100,
                                48'000, 96'000, 43,     44,     2'844'416, 2'844'417, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const std::size_t channels = data[0] % 8 + 1;
  const std::uint8_t flags = data[1];
  const int rate = (flags & 4) != 0 ? kCommonRates[data[2] % std::size(kCommonRates)]
                                    : static_cast<int>(data[2] << 16 | data[3] << 8 | data[4]);
  const std::size_t extraFrames = static_cast<std::size_t>(data[5] << 16 | data[6] << 8 | data[7]) * 16;
  clip_tool::MakeOptions options;
  options.normalise = (flags & 1) != 0;
  options.cut = (flags & 2) != 0;
  options.mostSampleBytes = kMostSampleBytes;
  options.quickResampling = true;

  std::vector<float> interleaved;
  const std::uint8_t* at = data + kHeaderBytes;
  const std::uint8_t* end = data + size;
  if ((flags & 8) != 0) {
    for (; end - at >= 4; at += 4) {
      float sample = 0;
      std::memcpy(&sample, at, sizeof sample);
      interleaved.push_back(sample);
    }
  } else {
    for (; end - at >= 2; at += 2) {
      interleaved.push_back(static_cast<float>(static_cast<std::int16_t>(at[0] | at[1] << 8)) / 32768.0f);
    }
  }
  clip_tool::MonoSound sound;
  sound.rate = rate;
  sound.channels = static_cast<int>(channels);
  clip_tool::mixDown(interleaved, channels, sound.samples);
  if (sound.samples.size() != interleaved.size() / channels) fuzzing::broken("a whole frame was not mixed");
  sound.frames = sound.samples.size() + extraFrames;

  clip_tool::MadeClip made;
  try {
    made = clip_tool::makeClip(sound, options);
  } catch (const std::runtime_error& refusal) {
    // Every refusal is one of makeClip's own, in words; anything else escapes as a finding.
    if (std::string_view(refusal.what()).empty()) fuzzing::broken("a refusal without a reason");
    return 0;
  }
  if (made.samples.empty()) fuzzing::broken("a clip without samples was made");
  if (made.samples.size() > kMostSampleBytes) fuzzing::broken("a clip longer than its limit");
  if (made.samples.back() != 0.0f) fuzzing::broken("the clip does not end on silence");
  for (const float s : made.samples) {
    if (!std::isfinite(s)) fuzzing::broken("a sample that is not a number");
    if (options.normalise && std::abs(s) > clip_tool::kNormalPeak * 1.0001f) fuzzing::broken("louder than normal");
  }
  const std::vector<std::uint8_t> file = clips::writeClip(made.samples);
  if (!clips::checkClip(file).problems.empty()) fuzzing::broken("a made clip fails the clip check");
  return 0;
}
