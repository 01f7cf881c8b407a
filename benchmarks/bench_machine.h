// The modelled PC the in-process benchmarks run the program on: the real data pack, the font
// loaded, graphics mode, one title picture kept, and a host on which no key ever comes.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// ./bench --against builds these benchmarks on older revisions too, where the recording host was
// still among the tests' support.
#if __has_include("host/recording/recording_host.h")
#include "host/recording/recording_host.h"
#else
#include "support/recording_host.h"
#endif
#if __has_include("formats/data_pack.h")
#include "formats/data_pack.h"
#endif
#include "lbm/lbm.h"
#include "platform/services.h"
#include "vxlorva/vxlorva.h"

namespace bench {

// The number in each title picture's file name, in the order of /P 1 to /P 10 (the data pack's
// list; revisions before it had one, the same numbers).
#if __has_include("formats/data_pack.h")
inline constexpr auto kTitlePictures = [] {
  std::array<int, formats::kTitlePictures.size()> numbers{};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    for (const char digit : formats::fileName(formats::kTitlePictures[i])) {
      if (digit < '0' || digit > '9') break;
      numbers[i] = numbers[i] * 10 + (digit - '0');
    }
  }
  return numbers;
}();
#else
inline constexpr int kTitlePictures[] = {1, 5, 9, 10, 13, 14, 16, 17, 18, 20};
#endif

inline std::filesystem::path runFolder() { return VXL_RUN_DIR; }

// The benchmarks' own volumes (benchmarks/volumes/), reached as BENCH\LIMIT.TXT and
// BENCH\QUARTER.TXT from volumeFolder().
inline constexpr const char* kLimitVolume = "BENCH\\LIMIT.TXT";
inline constexpr const char* kQuarterVolume = "BENCH\\QUARTER.TXT";

// A folder that holds the data pack's folders (as links) and BENCH, a link to the benchmarks'
// volumes; made once and removed when the benchmarks end.
class VolumeFolder {
 public:
  VolumeFolder() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "vxl-bench-volumes-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(runFolder(), ignored)) {
      fs::create_symlink(entry.path(), path_ / entry.path().filename(), ignored);
    }
    fs::create_symlink(VXL_BENCH_VOLUMES, path_ / "BENCH", ignored);
  }
  ~VolumeFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  VolumeFolder(const VolumeFolder&) = delete;
  VolumeFolder& operator=(const VolumeFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& volumeFolder() {
  static const VolumeFolder folder;
  return folder.path();
}

inline std::string picturePath(int number) { return "lbm\\" + std::to_string(number) + ".lbm"; }

// Every benchmark checks that it measured what its name says: when `holds` is false the benchmark
// ends with `what` as its error, which ./bench reports as the row's failure.
inline void check(benchmark::State& state, bool holds, const char* what) {
  if (!holds) state.SkipWithError(what);
}

// Title picture `number` as a plain ByteRun1 decode of its file and its colour map give it (the
// floor benchmarks' decoder, plain_decode_bench.cpp): what a paint of it must leave.
struct PaintedPicture {
  std::vector<std::uint8_t> pixels;
  std::array<std::uint8_t, 768> dac{};
};
PaintedPicture paintedPicture(int number);

// The 320 x 200 pixels the frame buffer shows.
inline std::vector<std::uint8_t> shownFrame(const platform::Pc& pc) {
  const auto frame = pc.memory.frameBuffer();
  return {frame.begin(), frame.begin() + 64000};
}

// A host on which no key ever comes, so an index pass always ends at its key test.
class IdleHost : public testing_support::RecordingHost {
 public:
  void wait(platform::Pc&, platform::WaitPoint, std::uint32_t) override {}
};

struct Screen {
  explicit Screen(int picture = 9, const std::filesystem::path& folder = runFolder())
      : pc(host, platform::PcConfig{.currentDirectory = folder}), scope(pc) {
    vxlorva::resetProgram();
    lbm::loadfont();
    lbm::Setmode(lbm::kGraphicsMode);
    lbm::loadlbm(picturePath(picture), 2);
  }
  void openVolume(const std::string& volume = "DATA\\VX1LORVA.TXT") {
    vxlorva::choose = 0;
    vxlorva::x = 0;
    vxlorva::y = 23;
    vxlorva::Newfile = false;
    vxlorva::cteller = 1;
    vxlorva::oppned = true;
    vxlorva::Init(volume);
  }
  IdleHost host;
  platform::Pc pc;
  platform::MachineScope scope;
};

}  // namespace bench
