// Any sound file that libsndfile reads (WAV, FLAC, Ogg, ...), mixed down to one channel.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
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
// used). Every channel weighs the same in the mix. Only a regular file is read. Throws
// std::runtime_error saying, in the tool's words, why the file cannot be read or is no sound
// (libsndfile's own text after it where that is all there is).
MonoSound readMono(const std::filesystem::path& path, double seconds);

// Whole frames of `channels` interleaved samples, each mixed to one sample (every channel weighs
// the same), appended to `into`; a part frame at the end is left out.
void mixDown(std::span<const float> interleaved, std::size_t channels, std::vector<float>& into);

}  // namespace clip_tool
