// Small clip files in a folder of their own, and a machine whose current directory it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace sound_testing {

// `samples` bytes of a rising pattern after a 44-byte header, so a shifted or cut copy shows.
inline std::vector<std::uint8_t> clipBytes(std::size_t samples, std::uint8_t seed = 0) {
  std::vector<std::uint8_t> bytes(44, 0xEE);
  for (std::size_t i = 0; i < samples; ++i) bytes.push_back(static_cast<std::uint8_t>(seed + i * 7 + i / 251));
  return bytes;
}

// A scratch folder with an empty WAVS folder, where the clips go.
struct ClipFolder : testing_support::ScratchFolder {
  ClipFolder() : ScratchFolder("sound", {"WAVS"}) {}
};

}  // namespace sound_testing
