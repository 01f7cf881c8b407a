// The window's frame conversion: every row of the 320 x 200 frame found changed and drawn through
// the palette into the 960 x 720 pixels of a window at three times 320 x 240, beside a bare copy
// of that many window pixels.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

// Older revisions (which ./bench --against builds with these benchmarks) had the host's core files
// straight in src/host/.
#if __has_include("host/core/frames/frame_changes.h")
#include "host/core/frames/frame_changes.h"
#include "host/core/frames/frame_scaler.h"
#elif __has_include("host/core/frame_changes.h")
#include "host/core/frame_changes.h"
#include "host/core/frame_scaler.h"
#else
#include "host/frame_changes.h"
#include "host/frame_scaler.h"
#endif

namespace {

constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 720;

void FrameConversion(benchmark::State& state) {
  const host::FrameScaler scaler(host::pictureArea(kWindowWidth, kWindowHeight));
  host::FrameChanges changes;
  std::vector<std::uint8_t> frame(host::kFramePixels);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  std::array<std::uint8_t, 768> dac{};
  std::uint32_t colours[256];
  for (std::uint32_t i = 0; i < 256; ++i) colours[i] = i * 0x010101u;
  std::vector<std::uint32_t> pixels(std::size_t{kWindowWidth} * kWindowHeight);
  for (auto _ : state) {
    // A changed palette makes every row count as changed, as after a repaint.
    dac[0] = static_cast<std::uint8_t>(dac[0] + 1);
    for (const host::RowSpan rows : changes.take(frame, dac)) {
      scaler.draw(frame, colours, rows, pixels.data(), kWindowWidth, kWindowWidth, kWindowHeight);
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  // The window's last pixel shows the frame's last pixel through the colours.
  if (pixels.back() != colours[frame.back()]) state.SkipWithError("the frame was not converted");
}
BENCHMARK(FrameConversion);

void WindowPixelCopy(benchmark::State& state) {
  const std::vector<std::uint32_t> source(std::size_t{kWindowWidth} * kWindowHeight, 0x123456);
  std::vector<std::uint32_t> pixels(source.size());
  for (auto _ : state) {
    std::memcpy(pixels.data(), source.data(), source.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  if (pixels != source) state.SkipWithError("the pixels were not copied");
}
BENCHMARK(WindowPixelCopy);

}  // namespace
