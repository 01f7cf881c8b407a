// What every fuzz target shares: a scratch folder that stands as the program's current directory,
// a fresh machine for each input, and the check that the program ended only by one of its own
// ways out.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "host/recording/recording_host.h"
#include "platform/pc.h"
#include "platform/program_exit.h"

namespace fuzzing {

// One folder per fuzzing process, in memory where the system has it, made once and removed when
// the process ends.
inline const std::filesystem::path& scratchFolder() {
  struct Folder {
    Folder() {
      const std::filesystem::path shm = "/dev/shm";
      const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
      path = base / ("vxl-fuzz-" + std::to_string(::getpid()));
      for (const char* sub : {"lbm", "DATA", "WAVS"}) std::filesystem::create_directories(path / sub);
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
  };
  static const Folder folder;
  return folder.path;
}

inline void writeScratchFile(const std::string& relative, std::span<const std::uint8_t> bytes) {
  std::ofstream out(scratchFolder() / relative, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copies a file of the data pack (VXL_FUZZ_DATA_PACK, or the build's run folder) into the scratch
// folder once; false when the data pack does not have it.
inline bool provideFromDataPack(const std::string& relative) {
  const auto target = scratchFolder() / relative;
  if (std::filesystem::exists(target)) return true;
  const char* pack = std::getenv("VXL_FUZZ_DATA_PACK");
  const std::filesystem::path source = std::filesystem::path(pack ? pack : VXL_RUN_DIR) / relative;
  std::error_code error;
  std::filesystem::copy_file(source, target, error);
  return !error;
}

// Runs `body` on a fresh machine and returns how the program ended: -1 when the body returned,
// else the exit code. Anything else that escapes (a memory fault of the model, say) is a finding
// and goes on to the fuzzer.
template <typename Body>
int runOnFreshMachine(testing_support::TestMachine& machine, Body&& body) {
  (void)machine;
  try {
    body();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

inline std::unique_ptr<testing_support::TestMachine> freshMachine() {
  return std::make_unique<testing_support::TestMachine>(platform::PcConfig{.currentDirectory = scratchFolder()});
}

// A broken invariant: say which, and stop so that the fuzzer keeps the input.
[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace fuzzing
