// The floor under a repaint: the same picture file decoded by a plain ByteRun1 loop into a plain
// 64,000-byte array, and a bare 64,000-byte copy, each followed by the 768 palette writes through
// the modelled port bus that any repaint makes. A repaint is judged as a multiple of these.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "bench_machine.h"

namespace {

constexpr std::size_t kScreenBytes = std::size_t{320} * 200;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// The CMAP and BODY chunks of a "PBM " file (empty when absent).
struct Chunks {
  std::span<const std::uint8_t> cmap;
  std::span<const std::uint8_t> body;
};

Chunks findChunks(std::span<const std::uint8_t> file) {
  Chunks chunks;
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    const std::uint32_t size = bigEndian32(file, at + 4);
    const std::size_t start = at + 8;
    const std::size_t length = std::min<std::size_t>(size, file.size() - start);
    const auto data = file.subspan(start, length);
    if (std::memcmp(&file[at], "CMAP", 4) == 0) chunks.cmap = data;
    if (std::memcmp(&file[at], "BODY", 4) == 0) chunks.body = data;
    at = start + size + (size & 1);
  }
  return chunks;
}

void decodeByteRun1(std::span<const std::uint8_t> body, std::array<std::uint8_t, kScreenBytes>& screen) {
  std::size_t in = 0;
  std::size_t out = 0;
  while (in < body.size() && out < screen.size()) {
    const auto control = static_cast<std::int8_t>(body[in++]);
    if (control >= 0) {
      const std::size_t count = std::min({std::size_t(control) + 1, body.size() - in, screen.size() - out});
      std::memcpy(&screen[out], &body[in], count);
      in += count;
      out += count;
    } else if (control != -128 && in < body.size()) {
      const std::size_t count = std::min(std::size_t(1 - control), screen.size() - out);
      std::memset(&screen[out], body[in++], count);
      out += count;
    }
  }
}

void writePalette(std::span<const std::uint8_t> cmap) {
  auto& ports = platform::machine().ports;
  ports.out(kDacWriteIndex, 0);
  for (std::size_t i = 0; i < 768; ++i) ports.out(kDacData, i < cmap.size() ? cmap[i] >> 2 : 0);
}

void PlainDecode(benchmark::State& state, int picture) {
  bench::Screen screen;
  const auto file = fileBytes(bench::runFolder() / "lbm" / (std::to_string(picture) + ".lbm"));
  const Chunks chunks = findChunks(file);
  if (chunks.body.empty()) state.SkipWithError("no BODY chunk");
  std::array<std::uint8_t, kScreenBytes> pixels{};
  for (auto _ : state) {
    decodeByteRun1(chunks.body, pixels);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
    writePalette(chunks.cmap);
  }
}

void CopyAndPalette(benchmark::State& state) {
  bench::Screen screen;
  std::vector<std::uint8_t> kept(kScreenBytes, 7);
  std::vector<std::uint8_t> cmap(768, 99);
  std::array<std::uint8_t, kScreenBytes> pixels{};
  for (auto _ : state) {
    std::memcpy(pixels.data(), kept.data(), kScreenBytes);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
    writePalette(cmap);
  }
}
BENCHMARK(CopyAndPalette);

const bool registered = [] {
  for (const int picture : bench::kTitlePictures) {
    benchmark::RegisterBenchmark(("PlainDecode/" + std::to_string(picture)).c_str(), PlainDecode, picture);
  }
  // The same for the picture RepaintTitlePicture keeps, under the name builds have measured it by.
  benchmark::RegisterBenchmark("PlainDecodeTitlePicture", PlainDecode, 9);
  return true;
}();

}  // namespace
