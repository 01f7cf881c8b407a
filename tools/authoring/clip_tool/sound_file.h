// Any sound file that libsndfile reads (WAV, FLAC, Ogg, ...), mixed down to one channel.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace clip_tool {

struct MonoSound {
  std::vector<float> samples;  // -1 to 1; the first frames of the file, or all of them
  std::size_t frames = 0;      // in the whole file
  int rate = 0;                // samples a second
  int channels = 0;            // in the file, before mixing
};

// Reads at most the first `seconds` (a long file is never held whole when only its start can be
// used). Every channel weighs the same in the mix. Throws std::runtime_error with libsndfile's
// reason when the file cannot be read.
MonoSound readMono(const std::filesystem::path& path, double seconds);

}  // namespace clip_tool
