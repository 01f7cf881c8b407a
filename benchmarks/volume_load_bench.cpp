// Loading a volume (Init: the file read into the reference buffer and the line table built)
// beside reading the same bytes from the file into a plain buffer: for the largest volume of the
// data pack and for one at both limits, 65,535 bytes in 2,000 lines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFullBytes = 65535;
constexpr std::size_t kFullLines = 2000;

// A volume of exactly kFullBytes in kFullLines CR LF lines, an entry line every twenty lines and
// a closing entry line last.
std::string fullVolume() {
  std::string volume;
  const std::size_t text = kFullBytes - 2 * kFullLines;
  for (std::size_t line = 0; line < kFullLines; ++line) {
    const std::size_t length = text / kFullLines + (line < text % kFullLines ? 1 : 0);
    std::string row = line + 1 == kFullLines ? "@End" : line % 20 == 0 ? "@Entry " + std::to_string(line / 20) : "";
    while (row.size() < length) row += row.size() % 6 == 5 ? ' ' : static_cast<char>('a' + line % 26);
    volume += row + "\r\n";
  }
  return volume;
}

// A scratch folder holding the full volume, removed at the end.
class FullVolumeFolder {
 public:
  FullVolumeFolder() {
    std::string pattern = (fs::temp_directory_path() / "vxl-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::ofstream(path_ / "FULL.TXT", std::ios::binary) << fullVolume();
  }
  ~FullVolumeFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  FullVolumeFolder(const FullVolumeFolder&) = delete;
  FullVolumeFolder& operator=(const FullVolumeFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The largest volume of the data pack, as the DOS path the program opens it by.
std::string largestVolume() {
  std::string best = "README.TXT";
  auto bestSize = fs::file_size(bench::runFolder() / best);
  for (const auto& entry : fs::directory_iterator(bench::runFolder() / "DATA")) {
    if (entry.path().extension() != ".TXT" || entry.file_size() <= bestSize) continue;
    bestSize = entry.file_size();
    best = "DATA\\" + entry.path().filename().string();
  }
  return best;
}

fs::path hostPath(const fs::path& folder, std::string dosPath) {
  for (char& c : dosPath) c = c == '\\' ? '/' : c;
  return folder / dosPath;
}

void initVolume(benchmark::State& state, const fs::path& folder, const std::string& volume) {
  bench::IdleHost host;
  platform::Pc pc(host, platform::PcConfig{.currentDirectory = folder});
  platform::MachineScope scope(pc);
  vxlorva::resetProgram();
  for (auto _ : state) {
    vxlorva::Init(volume);
    vxlorva::releaseReference();
  }
  bench::check(state, vxlorva::subjects > 0 && vxlorva::storelse > 0, "the volume was not read");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * vxlorva::storelse);
}

void readVolume(benchmark::State& state, const fs::path& file) {
  std::array<char, 65536> buffer{};
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) {
      state.SkipWithError("cannot open the volume");
      break;
    }
    for (ssize_t got = 0; (got = read(fd, buffer.data(), buffer.size())) > 0;) bytes += got;
    close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  bench::check(state, bytes > 0, "nothing was read");
  state.SetBytesProcessed(bytes);
}

void InitLargestVolume(benchmark::State& state) { initVolume(state, bench::runFolder(), largestVolume()); }
BENCHMARK(InitLargestVolume);

void ReadLargestVolume(benchmark::State& state) { readVolume(state, hostPath(bench::runFolder(), largestVolume())); }
BENCHMARK(ReadLargestVolume);

void InitFullVolume(benchmark::State& state) {
  const FullVolumeFolder folder;
  initVolume(state, folder.path(), "FULL.TXT");
}
BENCHMARK(InitFullVolume);

void ReadFullVolume(benchmark::State& state) {
  const FullVolumeFolder folder;
  readVolume(state, folder.path() / "FULL.TXT");
}
BENCHMARK(ReadFullVolume);

}  // namespace
