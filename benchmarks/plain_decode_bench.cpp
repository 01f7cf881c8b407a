// The floor under a repaint: the same picture file decoded by a plain ByteRun1 loop into a plain
// 64,000-byte array, and a bare 64,000-byte copy, each followed by the 768 palette writes through
// the modelled port bus that any repaint makes. A repaint is judged as a multiple of these; a
// decoder that moves 16 bytes at a time is set beside them for reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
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

// The plain decode: a fast loop while a whole run of either kind (at most 129 bytes, plus its
// control byte) fits both in the body and on the screen, with that one test for each run and a
// memcpy or memset for its bytes; then a careful loop for the last runs.
void decodeByteRun1(std::span<const std::uint8_t> body, std::array<std::uint8_t, kScreenBytes>& screen) {
  constexpr std::size_t kLongestRun = 129;
  const std::uint8_t* in = body.data();
  const std::uint8_t* const inEnd = in + body.size();
  std::uint8_t* out = screen.data();
  std::uint8_t* const outEnd = out + screen.size();
  while (inEnd - in > static_cast<std::ptrdiff_t>(kLongestRun) &&
         outEnd - out >= static_cast<std::ptrdiff_t>(kLongestRun)) {
    const auto control = static_cast<std::int8_t>(*in++);
    if (control >= 0) {
      const std::size_t count = std::size_t(control) + 1;
      std::memcpy(out, in, count);
      in += count;
      out += count;
    } else if (control != -128) {
      const std::size_t count = std::size_t(1 - control);
      std::memset(out, *in++, count);
      out += count;
    }
  }
  while (in < inEnd && out < outEnd) {
    const auto control = static_cast<std::int8_t>(*in++);
    if (control >= 0) {
      const std::size_t count =
          std::min({std::size_t(control) + 1, std::size_t(inEnd - in), std::size_t(outEnd - out)});
      std::memcpy(out, in, count);
      in += count;
      out += count;
    } else if (control != -128 && in < inEnd) {
      const std::size_t count = std::min(std::size_t(1 - control), std::size_t(outEnd - out));
      std::memset(out, *in++, count);
      out += count;
    }
  }
}

// For reference, a decoder that moves every run in whole pieces of 16 bytes, reading and writing
// up to 15 bytes past the run: the body is kept with 16 spare bytes after it and the screen with
// 144, and the bytes written past a run are written again by the runs after it. Its output is
// checked against the plain decode's, byte for byte, before it is timed.
constexpr std::size_t kWideSpare = 16;
using WideScreen = std::array<std::uint8_t, kScreenBytes + 128 + kWideSpare>;

void decodeSixteenWide(std::span<const std::uint8_t> padded, std::size_t bodyBytes, WideScreen& screen) {
  const std::uint8_t* in = padded.data();
  const std::uint8_t* const inEnd = in + bodyBytes;
  std::uint8_t* out = screen.data();
  std::uint8_t* const outEnd = out + kScreenBytes;
  while (in < inEnd && out < outEnd) {
    const auto control = static_cast<std::int8_t>(*in++);
    if (control >= 0) {
      const std::size_t count = std::size_t(control) + 1;
      for (std::size_t at = 0; at < count; at += 16) std::memcpy(out + at, in + at, 16);
      in += count;
      out += count;
    } else if (control != -128) {
      const std::size_t count = std::size_t(1 - control);
      std::uint8_t piece[16];
      std::memset(piece, *in++, sizeof piece);
      for (std::size_t at = 0; at < count; at += 16) std::memcpy(out + at, piece, 16);
      out += count;
    }
  }
}

// The palette's bytes as one string of writes where the port bus takes them so (as the loader
// sends them), else one write at a time (as builds before it do).
template <class Bus>
auto sendComponents(Bus& ports, std::span<const std::uint8_t> components, int)
    -> decltype(ports.outBytes(kDacData, components), void()) {
  ports.outBytes(kDacData, components);
}

template <class Bus>
void sendComponents(Bus& ports, std::span<const std::uint8_t> components, long) {
  for (const std::uint8_t component : components) ports.out(kDacData, component);
}

void writePalette(std::span<const std::uint8_t> cmap) {
  auto& ports = platform::machine().ports;
  std::array<std::uint8_t, 768> components{};
  for (std::size_t i = 0; i < 768; ++i) components[i] = static_cast<std::uint8_t>(i < cmap.size() ? cmap[i] >> 2 : 0);
  ports.out(kDacWriteIndex, 0);
  sendComponents(ports, components, 0);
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
  bench::check(state, pixels[63999] == 7 && screen.pc.vga.dac()[767] == (99 >> 2),
               "the copy or the palette was not made");
}
BENCHMARK(CopyAndPalette);

void SixteenWideDecode(benchmark::State& state, int picture) {
  bench::Screen screen;
  const auto file = fileBytes(bench::runFolder() / "lbm" / (std::to_string(picture) + ".lbm"));
  const Chunks chunks = findChunks(file);
  if (chunks.body.empty()) state.SkipWithError("no BODY chunk");
  std::vector<std::uint8_t> padded(chunks.body.begin(), chunks.body.end());
  padded.resize(padded.size() + kWideSpare);
  // A body that runs past the screen would not fit the screen's spare bytes: only whole pictures.
  auto wide = std::make_unique<WideScreen>();
  std::array<std::uint8_t, kScreenBytes> plain{};
  decodeByteRun1(chunks.body, plain);
  decodeSixteenWide(padded, chunks.body.size(), *wide);
  if (!std::equal(plain.begin(), plain.end(), wide->begin())) state.SkipWithError("not the plain decode's pixels");
  for (auto _ : state) {
    decodeSixteenWide(padded, chunks.body.size(), *wide);
    benchmark::DoNotOptimize(wide->data());
    benchmark::ClobberMemory();
    writePalette(chunks.cmap);
  }
}

}  // namespace

bench::PaintedPicture bench::paintedPicture(int number) {
  const auto file = fileBytes(runFolder() / "lbm" / (std::to_string(number) + ".lbm"));
  const Chunks chunks = findChunks(file);
  PaintedPicture painted;
  std::array<std::uint8_t, kScreenBytes> pixels{};
  decodeByteRun1(chunks.body, pixels);
  painted.pixels.assign(pixels.begin(), pixels.end());
  for (std::size_t i = 0; i < 768 && i < chunks.cmap.size(); ++i) painted.dac[i] = chunks.cmap[i] >> 2;
  return painted;
}

namespace {

const bool registered = [] {
  for (const int picture : bench::kTitlePictures) {
    benchmark::RegisterBenchmark(("PlainDecode/" + std::to_string(picture)).c_str(), PlainDecode, picture);
    benchmark::RegisterBenchmark(("SixteenWideDecode/" + std::to_string(picture)).c_str(), SixteenWideDecode, picture);
  }
  // The same for the picture RepaintTitlePicture keeps, under the name builds have measured it by.
  benchmark::RegisterBenchmark("PlainDecodeTitlePicture", PlainDecode, 9);
  return true;
}();

}  // namespace
