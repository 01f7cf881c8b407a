#include "authoring/clip_tool/clip_making.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "shared/clip_file/clip_check.h"
#include "shared/clip_file/clip_format.h"

namespace clip_tool {
namespace {

std::string secondsText(std::size_t samples) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(samples) / clips::kCardRate);
  return text;
}

std::vector<float> resample(const std::vector<float>& in, int rate, std::size_t wanted, bool quick) {
  if (rate == clips::kCardRate) return in;
  std::vector<float> out(wanted + 64);
  SRC_DATA job{};
  job.data_in = in.data();
  job.input_frames = static_cast<long>(in.size());
  job.data_out = out.data();
  job.output_frames = static_cast<long>(out.size());
  job.src_ratio = static_cast<double>(clips::kCardRate) / rate;
  // makeClip has checked what the resampler needs of the sound: a failure here is the tool's own.
  if (const int error = src_simple(&job, quick ? SRC_SINC_FASTEST : SRC_SINC_BEST_QUALITY, 1); error != 0) {
    throw std::logic_error(std::string("the resampler failed: ") + src_strerror(error));
  }
  out.resize(static_cast<std::size_t>(job.output_frames_gen));
  return out;
}

// A half-cosine down to exactly zero on the last sample, so that the clip ends at rest.
void fadeOut(std::vector<float>& samples) {
  const std::size_t length =
      std::min(samples.size(), static_cast<std::size_t>(std::lround(kFadeSeconds * clips::kCardRate)));
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t left = length - 1 - i;  // samples still to come; 0 on the last one
    const double gain =
        0.5 - 0.5 * std::cos(3.14159265358979 * static_cast<double>(left) / static_cast<double>(length));
    samples[samples.size() - length + i] *= static_cast<float>(gain);
  }
}

std::size_t lengthAtCardRate(std::size_t frames, int rate) {
  return static_cast<std::size_t>(std::llround(static_cast<double>(frames) * clips::kCardRate / rate));
}

}  // namespace

MadeClip makeClip(MonoSound sound, const MakeOptions& options) {
  if (sound.rate < kLowestRate || sound.rate > kHighestRate) {
    throw std::runtime_error("its rate of " + std::to_string(sound.rate) + " samples a second is outside the " +
                             std::to_string(kLowestRate) + " to " + clips::withThousands(kHighestRate) +
                             " that can be resampled to the card's " + clips::withThousands(clips::kCardRate));
  }
  if (!std::all_of(sound.samples.begin(), sound.samples.end(), [](float s) { return std::isfinite(s); })) {
    throw std::runtime_error("it holds samples that are not numbers (NaN or infinity)");
  }
  MadeClip made;
  made.fullLength = lengthAtCardRate(std::max(sound.frames, sound.samples.size()), sound.rate);
  if (sound.samples.empty() || made.fullLength == 0) throw std::runtime_error("no samples");
  std::size_t length = made.fullLength;
  const std::size_t mostBytes = std::min(options.mostSampleBytes, clips::kMaxSampleBytes);
  const std::size_t mostSamples = mostBytes - mostBytes % 2;
  if (length > mostBytes) {
    if (!options.cut) {
      throw std::runtime_error(secondsText(length) + " (" + clips::withThousands(length) + " samples at " +
                               clips::withThousands(clips::kCardRate) + " a second) does not fit in the reader's " +
                               clips::withThousands(mostBytes) + " sample bytes (" + secondsText(mostSamples) +
                               "); --cut keeps the first " + secondsText(mostSamples));
    }
    made.wasCut = true;
    // Only what is kept, and a little for the filter to settle on, goes through the resampler.
    const auto keep =
        static_cast<std::size_t>(std::ceil(static_cast<double>(length + 256) * sound.rate / clips::kCardRate));
    if (keep < sound.samples.size()) sound.samples.resize(keep);
  }
  // An odd count gets one more silent sample from the writer, so a sound of exactly 32,767 samples
  // gives up its last one to the fade instead.
  length = std::min(length, mostSamples);
  made.samples = resample(sound.samples, sound.rate, length, options.quickResampling);
  made.samples.resize(std::min(made.samples.size(), length));
  // Samples near the largest a float holds (a float file may hold any) overflow in the filter.
  if (!std::all_of(made.samples.begin(), made.samples.end(), [](float s) { return std::isfinite(s); })) {
    throw std::runtime_error(
        "its samples are too loud to resample: far beyond full scale, near the largest number "
        "a float holds");
  }
  // A sound of a few samples at a high rate can come out of the resampler as none at all.
  if (made.samples.empty()) throw std::runtime_error("it is too short to give one sample at the card's rate");
  if (options.normalise) {
    float loudest = 0;
    for (const float s : made.samples) loudest = std::max(loudest, std::abs(s));
    // In double: the gain of a sound as quiet as the smallest floats does not fit in a float.
    if (loudest > 0) {
      const double gain = kNormalPeak / static_cast<double>(loudest);
      for (float& s : made.samples) s = static_cast<float>(s * gain);
    }
  }
  fadeOut(made.samples);
  return made;
}

}  // namespace clip_tool
