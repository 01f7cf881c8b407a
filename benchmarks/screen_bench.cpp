// How long the program takes for what a user waits on, on the real data pack: a repaint of the
// kept title picture (every change of view), one index pass (fifty a second while the index is
// open, so its cost is what an idle index costs), and the drawing of one viewer page.
// RepaintTitlePicture, IndexPass and ViewerPage keep their names and work, so that builds of
// other revisions can be set beside each other.
#include <benchmark/benchmark.h>

#include "bench_machine.h"

namespace {

// A repaint over a screen written over: the picture and its palette as a plain decode of the
// file gives them (bench::paintedPicture) must be what it leaves.
void repaint(benchmark::State& state, int picture) {
  bench::Screen screen(picture);
  for (auto _ : state) benchmark::DoNotOptimize(lbm::loadlbm("", 3));
  const auto expected = bench::paintedPicture(picture);
  bench::check(state, bench::shownFrame(screen.pc) == expected.pixels && screen.pc.vga.dac() == expected.dac,
               "the repaint did not leave the picture and its palette");
}

void RepaintTitlePicture(benchmark::State& state) { repaint(state, 9); }
BENCHMARK(RepaintTitlePicture);

// The same repaint for every title picture: RepaintPicture/N keeps lbm\N.lbm.
void RepaintPicture(benchmark::State& state, int picture) { repaint(state, picture); }

// Idle passes over the first volume's index as it opens (its first pass selects entry 1, which
// then pulses). After them the selection is still entry 1, and the screen is the one a fresh
// drawing gives: from the middle of a swing of the pulse, painted again and drawn for a whole
// swing (22 passes), it must come back byte for byte.
void idlePass() {
  vxlorva::Main();
  vxlorva::Cycle();
}

void IndexPass(benchmark::State& state) {
  bench::Screen screen;
  screen.openVolume();
  vxlorva::Newfile = true;
  for (auto _ : state) idlePass();
  for (int pass = 0; pass < 22 && vxlorva::cteller != 7; ++pass) idlePass();
  const auto drawn = bench::shownFrame(screen.pc);
  lbm::loadlbm("", 3);
  for (int pass = 0; pass < 22; ++pass) idlePass();
  bench::check(state, vxlorva::choose == 1 && vxlorva::x == 0 && !vxlorva::slutt, "the selection left entry 1");
  bench::check(state, bench::shownFrame(screen.pc) == drawn, "the passes did not draw the index as a fresh pass does");
}
BENCHMARK(IndexPass);

void ViewerPage(benchmark::State& state) {
  bench::Screen screen;
  screen.openVolume();
  for (auto _ : state) {
    lbm::loadlbm("", 3);
    for (std::uint16_t row = 0; row < 22; ++row) vxlorva::SkrivLinje(static_cast<std::uint16_t>(15 + 8 * row), row + 2);
  }
  bench::check(state, screen.pc.screenText.runs().size() >= 10, "the page's lines are not on the screen");
}
BENCHMARK(ViewerPage);

const bool registered = [] {
  for (const int picture : bench::kTitlePictures) {
    benchmark::RegisterBenchmark(("RepaintPicture/" + std::to_string(picture)).c_str(), RepaintPicture, picture);
  }
  return true;
}();

}  // namespace
