// What the index and the viewer cost by where the reader is in a volume at the limits of the
// format (1,000 entries, 1,999 line feeds, 63 KB): an index pass with the selection at the top,
// in the middle and at the end; PgDn from the top to the end of the index, beside the same walk in
// a volume of a quarter of the entries; End and Home in the viewer on the volume's longest entry.
#include <benchmark/benchmark.h>

#include <utility>

#include "bench_machine.h"
#include "vxlorva/article_viewer.h"
#include "vxlorva/reference.h"
#include "vxlorva/shell.h"
#include "vxlorva/subject_index.h"

namespace {

constexpr std::uint16_t kLongestEntry = 500;  // as benchmarks/volumes/make_volumes.py writes it
constexpr platform::KeyStroke kPgDnKey{0, 0x51};
constexpr int kMostPasses = 10000;

// The selection on `entry`, and the window where the index's own keys would have put it.
void select(std::uint16_t entry) {
  vxlorva::choose = entry;
  vxlorva::IndexPass pass;
  pass.keepWindowAroundSelection();
}

void IndexPassAt(benchmark::State& state, std::uint16_t (*entry)()) {
  bench::Screen screen(9, bench::volumeFolder());
  screen.openVolume(bench::kLimitVolume);
  const std::uint16_t selected = entry();
  select(selected);
  for (auto _ : state) {
    vxlorva::Main();
    vxlorva::Cycle();
  }
  bench::check(state, vxlorva::choose == selected && !vxlorva::slutt, "the selection moved");
  bench::check(state, std::cmp_less(vxlorva::x, selected) && std::cmp_greater(vxlorva::y - 1, selected),
               "the window is not around the selection");
}

// PgDn, one a pass, from the selection on entry 1 with the window at the top (as a volume opens)
// to the last entry; the passes it takes are counted.
void PgDnWholeIndex(benchmark::State& state, const char* volume) {
  bench::Screen screen(9, bench::volumeFolder());
  screen.openVolume(volume);
  int passes = 0;
  for (auto _ : state) {
    vxlorva::choose = 1;
    vxlorva::x = 0;
    vxlorva::y = 23;
    for (int pass = 0; vxlorva::choose + 1 != vxlorva::subjects; ++pass, ++passes) {
      if (pass == kMostPasses) {
        state.SkipWithError("PgDn never reached the last entry");
        return;
      }
      screen.pc.keyboard.type(kPgDnKey);
      vxlorva::Main();
      vxlorva::Cycle();
    }
  }
  bench::check(state, vxlorva::choose + 1 == vxlorva::subjects && vxlorva::y - 1 == vxlorva::subjects,
               "PgDn did not end on the last entry with the closing entry line as the window's last row");
  state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
  state.counters["entries"] = vxlorva::subjects + 1;
}

// One key in the viewer on the longest entry, from the other end of it.
void ViewerKeyOnLongestEntry(benchmark::State& state, std::uint16_t key) {
  bench::Screen screen(9, bench::volumeFolder());
  screen.openVolume(bench::kLimitVolume);
  vxlorva::choose = kLongestEntry;
  vxlorva::ArticleView view;
  view.m = static_cast<std::int16_t>(vxlorva::entryLineOf(kLongestEntry).value_or(0) + 1);
  view.redraw();
  for (auto _ : state) {
    if (key == vxlorva::key::kEnd) {
      view.x = 1;
      view.y = 22;
    } else {
      view.y = view.c1;
      view.x = view.c1 - 21;
    }
    view.actOn(key);
  }
  if (key == vxlorva::key::kEnd) bench::check(state, view.y == view.c1, "End did not show the entry's last line");
  else bench::check(state, view.x == 1, "Home did not show the entry's first line");
  state.counters["lines"] = view.c1;
}

const bool registered = [] {
  benchmark::RegisterBenchmark("IndexPassAt/top", IndexPassAt, [] { return std::uint16_t{1}; });
  benchmark::RegisterBenchmark("IndexPassAt/middle", IndexPassAt,
                               [] { return static_cast<std::uint16_t>(vxlorva::subjects / 2); });
  benchmark::RegisterBenchmark("IndexPassAt/end", IndexPassAt,
                               [] { return static_cast<std::uint16_t>(vxlorva::subjects - 1); });
  benchmark::RegisterBenchmark("PgDnWholeIndex/250", PgDnWholeIndex, bench::kQuarterVolume);
  benchmark::RegisterBenchmark("PgDnWholeIndex/1000", PgDnWholeIndex, bench::kLimitVolume);
  benchmark::RegisterBenchmark("ViewerEnd/longest", ViewerKeyOnLongestEntry, vxlorva::key::kEnd);
  benchmark::RegisterBenchmark("ViewerHome/longest", ViewerKeyOnLongestEntry, vxlorva::key::kHome);
  return true;
}();

}  // namespace
