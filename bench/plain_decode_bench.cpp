// What a repaint is measured against: the same title picture decoded by a plain ByteRun1 loop into
// a plain 64,000-byte array, and its 768 colour components sent to the DAC through the port bus.
// Nothing here is checked or modelled but the DAC, so the gap to RepaintTitlePicture is what the
// model's memory and the loader's care cost.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/services.h"
#include "support/recording_host.h"

namespace {

std::vector<std::uint8_t> readWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t bigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
}

// The data offset of the chunk `id`; the picture is known to be well formed.
std::size_t chunkAt(const std::vector<std::uint8_t>& bytes, const char* id) {
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    if (std::equal(id, id + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at))) return at + 8;
    const std::uint32_t length = bigEndian32(bytes, at + 4);
    at += 8 + length + (length & 1);
  }
  return bytes.size();
}

void PlainDecodeTitlePicture(benchmark::State& state) {
  testing_support::TestMachine machine(platform::PcConfig{});
  const auto file = readWhole(VXL_RUN_DIR "/lbm/9.lbm");
  const std::size_t colourMap = chunkAt(file, "CMAP");
  const std::size_t body = chunkAt(file, "BODY");
  const std::size_t end = body + bigEndian32(file, body - 4);
  std::array<std::uint8_t, 64000> frame{};
  for (auto _ : state) {
    platform::portOut(0x3C8, 0);
    for (std::size_t i = 0; i < 768; ++i) platform::portOut(0x3C9, static_cast<std::uint8_t>(file[colourMap + i] >> 2));
    std::size_t pixel = 0;
    for (std::size_t at = body; at < end && pixel < frame.size();) {
      const std::uint8_t n = file[at++];
      if (n < 128) {
        for (int i = 0; i <= n && pixel < frame.size(); ++i) frame[pixel++] = file[at++];
      } else {
        const std::uint8_t c = file[at++];
        for (int i = 0; i < 257 - n && pixel < frame.size(); ++i) frame[pixel++] = c;
      }
    }
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlainDecodeTitlePicture);

}  // namespace
