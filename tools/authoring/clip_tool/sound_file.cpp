#include "sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace clip_tool {

MonoSound readMono(const std::filesystem::path& path, double seconds) {
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), sf_close);
  if (!file) throw std::runtime_error(sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1) throw std::runtime_error("no channels or no sample rate");

  MonoSound sound;
  sound.rate = info.samplerate;
  sound.channels = info.channels;
  sound.frames = static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0));
  const auto wanted = static_cast<std::size_t>(std::ceil(seconds * info.samplerate));
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<float> frames(4096 * channels);
  sf_count_t got = 0;
  while (sound.samples.size() < wanted &&
         (got = sf_readf_float(file.get(), frames.data(),
                               static_cast<sf_count_t>(std::min<std::size_t>(4096, wanted - sound.samples.size())))) >
             0) {
    for (sf_count_t f = 0; f < got; ++f) {
      float sum = 0;
      for (std::size_t c = 0; c < channels; ++c) sum += frames[static_cast<std::size_t>(f) * channels + c];
      sound.samples.push_back(sum / static_cast<float>(channels));
    }
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) throw std::runtime_error(sf_strerror(file.get()));
  return sound;
}

}  // namespace clip_tool
