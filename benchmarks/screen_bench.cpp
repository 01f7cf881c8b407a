// How long the program takes for what a user waits on, on the real data pack: a repaint of the
// kept title picture (every change of view), one index pass (fifty a second while the index is
// open, so its cost is what an idle index costs), and the drawing of one viewer page.
// RepaintTitlePicture, IndexPass and ViewerPage keep their names and work, so that builds of
// other revisions can be set beside each other.
#include <benchmark/benchmark.h>

#include "bench_machine.h"

namespace {

void RepaintTitlePicture(benchmark::State& state) {
  bench::Screen screen;
  for (auto _ : state) benchmark::DoNotOptimize(lbm::loadlbm("", 3));
}
BENCHMARK(RepaintTitlePicture);

// The same repaint for every title picture: RepaintPicture/N keeps lbm\N.lbm.
void RepaintPicture(benchmark::State& state, int picture) {
  bench::Screen screen(picture);
  for (auto _ : state) benchmark::DoNotOptimize(lbm::loadlbm("", 3));
}

void IndexPass(benchmark::State& state) {
  bench::Screen screen;
  screen.openVolume();
  for (auto _ : state) {
    vxlorva::Main();
    vxlorva::Cycle();
  }
}
BENCHMARK(IndexPass);

void ViewerPage(benchmark::State& state) {
  bench::Screen screen;
  screen.openVolume();
  for (auto _ : state) {
    lbm::loadlbm("", 3);
    for (std::uint16_t row = 0; row < 22; ++row) vxlorva::SkrivLinje(static_cast<std::uint16_t>(15 + 8 * row), row + 2);
  }
}
BENCHMARK(ViewerPage);

const bool registered = [] {
  for (const int picture : bench::kTitlePictures) {
    benchmark::RegisterBenchmark(("RepaintPicture/" + std::to_string(picture)).c_str(), RepaintPicture, picture);
  }
  return true;
}();

}  // namespace
