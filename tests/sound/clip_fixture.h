// Small clip files in a folder of their own, and a machine whose current directory it is.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sound_testing {

// `samples` bytes of a rising pattern after a 44-byte header, so a shifted or cut copy shows.
inline std::vector<std::uint8_t> clipBytes(std::size_t samples, std::uint8_t seed = 0) {
  std::vector<std::uint8_t> bytes(44, 0xEE);
  for (std::size_t i = 0; i < samples; ++i) bytes.push_back(static_cast<std::uint8_t>(seed + i * 7 + i / 251));
  return bytes;
}

class ClipFolder {
 public:
  ClipFolder() {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("vxl-sound-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(path_ / "WAVS");
  }
  ~ClipFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ClipFolder(const ClipFolder&) = delete;
  ClipFolder& operator=(const ClipFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes `bytes` as `name` (a host path relative to the folder, '/' between components).
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace sound_testing

#include <optional>

#include "platform/program_exit.h"

namespace sound_testing {

// Runs `step`; the exit code when it left the program, nothing when it returned.
template <typename Step>
std::optional<int> exitCodeOf(Step&& step) {
  try {
    step();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

}  // namespace sound_testing
