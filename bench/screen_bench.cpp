// How long the program takes for what a user waits on, on the real data pack: a repaint of the
// title picture (every change of view), one index pass (fifty a second while the index is open,
// so its cost is what an idle index costs), and the drawing of one viewer page.
#include <benchmark/benchmark.h>

#include "lbm/lbm.h"
#include "platform/services.h"
#include "support/recording_host.h"
#include "vxlorva/vxlorva.h"

namespace {

// A host on which no key ever comes, so an index pass always ends at its key test.
class IdleHost : public testing_support::RecordingHost {
 public:
  void wait(platform::Pc&, platform::WaitPoint, std::uint32_t) override {}
};

struct Screen {
  Screen() : pc(host, platform::PcConfig{.currentDirectory = VXL_RUN_DIR}), scope(pc) {
    vxlorva::resetProgram();
    lbm::loadfont();
    lbm::Setmode(lbm::kGraphicsMode);
    lbm::loadlbm("lbm\\9.lbm", 2);
  }
  void openVolume() {
    vxlorva::choose = 0;
    vxlorva::x = 0;
    vxlorva::y = 23;
    vxlorva::Newfile = false;
    vxlorva::cteller = 1;
    vxlorva::oppned = true;
    vxlorva::Init("DATA\\VX1LORVA.TXT");
  }
  IdleHost host;
  platform::Pc pc;
  platform::MachineScope scope;
};

void RepaintTitlePicture(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) benchmark::DoNotOptimize(lbm::loadlbm("", 3));
}
BENCHMARK(RepaintTitlePicture);

void IndexPass(benchmark::State& state) {
  Screen screen;
  screen.openVolume();
  for (auto _ : state) {
    vxlorva::Main();
    vxlorva::Cycle();
  }
}
BENCHMARK(IndexPass);

void ViewerPage(benchmark::State& state) {
  Screen screen;
  screen.openVolume();
  for (auto _ : state) {
    lbm::loadlbm("", 3);
    for (std::uint16_t row = 0; row < 22; ++row) vxlorva::SkrivLinje(static_cast<std::uint16_t>(15 + 8 * row), row + 2);
  }
}
BENCHMARK(ViewerPage);

}  // namespace

BENCHMARK_MAIN();
