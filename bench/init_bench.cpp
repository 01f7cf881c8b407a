// Opening a volume: Init of the largest volume of the data pack, given back after each load, beside
// reading the same file into a plain array, the least any loader must do.
#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

#include "support/recording_host.h"
#include "vxlorva/vxlorva.h"

namespace {

constexpr const char* kLargestVolume = "DATA\\VX2LORVA.TXT";

void InitLargestVolume(benchmark::State& state) {
  testing_support::TestMachine machine(platform::PcConfig{.currentDirectory = VXL_RUN_DIR});
  vxlorva::resetProgram();
  for (auto _ : state) {
    vxlorva::Init(kLargestVolume);
    benchmark::DoNotOptimize(vxlorva::subjects);
    vxlorva::releaseReference();
  }
}
BENCHMARK(InitLargestVolume);

void ReadLargestVolume(benchmark::State& state) {
  std::vector<char> bytes(65535);
  for (auto _ : state) {
    std::ifstream in(VXL_RUN_DIR "/DATA/VX2LORVA.TXT", std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(in.gcount());
  }
}
BENCHMARK(ReadLargestVolume);

}  // namespace
