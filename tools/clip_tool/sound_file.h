// Any sound file that libsndfile reads (WAV, FLAC, Ogg, ...), mixed down to one channel.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace clip_tool {

struct MonoSound {
  std::vector<float> samples;  // -1 to 1
  int rate = 0;                // samples a second
  int channels = 0;            // in the file, before mixing
};

// Every channel weighs the same in the mix. Throws std::runtime_error with libsndfile's reason
// when the file cannot be read.
MonoSound readMono(const std::filesystem::path& path);

}  // namespace clip_tool
