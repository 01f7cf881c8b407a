/*
 * Reads a whole sound file in blocks through libsndfile and averages the channels of each frame
 * into one sample.
 */
#include "sound_file.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>

namespace clip_tool {

MonoSound readMono(const std::filesystem::path& path) {
  SF_INFO info{};
  // The pointer closes the file on every way out, the throws included.
  const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), sf_close);
  if (!file) throw std::runtime_error(sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1) throw std::runtime_error("no channels or no sample rate");

  MonoSound sound;
  sound.rate = info.samplerate;
  sound.channels = info.channels;
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<float> frames(4096 * channels);
  sf_count_t got = 0;
  while ((got = sf_readf_float(file.get(), frames.data(), 4096)) > 0) {
    for (sf_count_t f = 0; f < got; ++f) {
      float sum = 0;
      // Frames are interleaved: in stereo, frame 3 is at indexes 6 and 7.
      for (std::size_t c = 0; c < channels; ++c) sum += frames[static_cast<std::size_t>(f) * channels + c];
      sound.samples.push_back(sum / static_cast<float>(channels));
    }
  }
  // A read that returns 0 may mean the end or a failure; sf_error tells them apart.
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) throw std::runtime_error(sf_strerror(file.get()));
  return sound;
}

}  // namespace clip_tool
