// The window's search panel: from a key typed into it to the hits drawn again over the screen (the
// search, the panel's drawing in the program's font, the screen with the panel laid over it), which
// must take under 16 ms, a frame of a 60 Hz screen. Each iteration is one key of typing "lance drive"
// and taking it back again, so every length of query counts alike.
#include <benchmark/benchmark.h>

#include <string_view>

#include "bench_machine.h"
#include "catalogue/catalogue.h"
#include "catalogue/search.h"
#include "host/core/overlay/overlay.h"
#include "host/session/panel_drawing.h"
#include "host/session/search_panel.h"

namespace {

std::vector<std::uint8_t> fontSheet(const platform::Pc& pc) {
  std::vector<std::uint8_t> sheet;
  if (const auto& at = pc.screenText.fontSheet()) {
    for (std::uint16_t i = 0; i < host::kFontSheetBytes; ++i) sheet.push_back(pc.memory.read(at->plus(i).linear()));
  }
  return sheet;
}

void PanelKeyToRedrawnHits(benchmark::State& state) {
  bench::Screen screen;
  const catalogue::Catalogue volumes = catalogue::Catalogue::read(bench::runFolder());
  const catalogue::SearchIndex index(volumes);
  const host::OverlayText text(fontSheet(screen.pc));
  host::SearchPanel panel;
  panel.open(volumes, index, {}, {});
  host::Overlay overlay;
  constexpr std::string_view kTyped = "lance drive";
  std::size_t step = 0;
  for (auto _ : state) {
    const bool typing = step < kTyped.size();
    const platform::KeyStroke key = typing ? platform::KeyStroke{static_cast<std::uint8_t>(kTyped[step]), 0}
                                           : platform::KeyStroke{8, 0x0E};  // Backspace
    step = (step + 1) % (2 * kTyped.size());
    panel.key(key);
    overlay.clear();
    host::drawPanel(overlay, text, panel);
    benchmark::DoNotOptimize(host::composite(screen.pc.memory.frameBuffer(), screen.pc.vga.dac(), overlay));
  }
}
BENCHMARK(PanelKeyToRedrawnHits);

}  // namespace
