// A tiny IFF encoder for the tests' own picture files. Unlike the project's writer it will write
// anything: lengths that lie, chunks in any order, bodies with any control bytes, files cut short.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lbm_fixture {

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
  std::string id;
  Bytes data;
  std::optional<std::uint32_t> claimedLength{};  // the length written in the header, if not the true one
};

inline void appendBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void appendId(Bytes& out, const std::string& id) {
  for (std::size_t i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(i < id.size() ? id[i] : ' '));
}

// FORM, its length, the form type and the chunks, each with a pad byte after odd data.
inline Bytes form(const std::vector<Chunk>& chunks, const std::string& formType = "PBM ") {
  Bytes rest;
  appendId(rest, formType);
  for (const Chunk& chunk : chunks) {
    appendId(rest, chunk.id);
    appendBigEndian(rest, chunk.claimedLength.value_or(static_cast<std::uint32_t>(chunk.data.size())));
    rest.insert(rest.end(), chunk.data.begin(), chunk.data.end());
    if (chunk.data.size() % 2 == 1) rest.push_back(0);
  }
  Bytes file;
  appendId(file, "FORM");
  appendBigEndian(file, static_cast<std::uint32_t>(rest.size()));
  file.insert(file.end(), rest.begin(), rest.end());
  return file;
}

struct BitmapHeader {
  std::uint16_t width = 320;
  std::uint16_t height = 200;
  std::uint8_t planes = 8;
  std::uint8_t compression = 1;
};

inline Chunk bmhd(BitmapHeader header = {}) {
  Bytes data(20, 0);
  data[0] = static_cast<std::uint8_t>(header.width >> 8);
  data[1] = static_cast<std::uint8_t>(header.width);
  data[2] = static_cast<std::uint8_t>(header.height >> 8);
  data[3] = static_cast<std::uint8_t>(header.height);
  data[8] = header.planes;
  data[10] = header.compression;
  return Chunk{"BMHD", data};
}

inline Chunk cmap(const std::array<std::uint8_t, 768>& colours) {
  return Chunk{"CMAP", Bytes(colours.begin(), colours.end())};
}

// Colour i has red i, green 255 - i, blue i / 2.
inline std::array<std::uint8_t, 768> rampColours() {
  std::array<std::uint8_t, 768> colours{};
  for (int i = 0; i < 256; ++i) {
    colours[3 * i] = static_cast<std::uint8_t>(i);
    colours[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
    colours[3 * i + 2] = static_cast<std::uint8_t>(i / 2);
  }
  return colours;
}

// The DAC contents the ramp gives: every byte shifted right by two.
inline std::array<std::uint8_t, 768> rampDac() {
  auto dac = rampColours();
  for (auto& value : dac) value = static_cast<std::uint8_t>(value >> 2);
  return dac;
}

inline Chunk body(Bytes data) { return Chunk{"BODY", std::move(data)}; }

// ByteRun1 pieces, written by hand so that a test shows exactly which control bytes it uses.
inline void literal(Bytes& out, const Bytes& pixels) {
  out.push_back(static_cast<std::uint8_t>(pixels.size() - 1));
  out.insert(out.end(), pixels.begin(), pixels.end());
}
inline void repeat(Bytes& out, int times, std::uint8_t pixel) {  // times 2 to 129
  out.push_back(static_cast<std::uint8_t>(257 - times));
  out.push_back(pixel);
}
// `count` pixels of one colour in runs of at most 128.
inline void fill(Bytes& out, int count, std::uint8_t pixel) {
  for (; count >= 128; count -= 128) repeat(out, 128, pixel);
  if (count == 1) literal(out, {pixel});
  else if (count > 1) repeat(out, count, pixel);
}

// A whole screen: row r in colour r % 250 + 1.
inline Bytes stripedBody() {
  Bytes out;
  for (int row = 0; row < 200; ++row) fill(out, 320, static_cast<std::uint8_t>(row % 250 + 1));
  return out;
}

// Any pixels as one stream: repeats where two or more pixels agree, literals between them.
inline Bytes screenBody(const std::vector<std::uint8_t>& pixels) {
  Bytes out;
  const auto sameFrom = [&](std::size_t at) {
    std::size_t end = at + 1;
    while (end < pixels.size() && end - at < 128 && pixels[end] == pixels[at]) ++end;
    return end - at;
  };
  for (std::size_t at = 0; at < pixels.size();) {
    if (const std::size_t same = sameFrom(at); same >= 2) {
      repeat(out, static_cast<int>(same), pixels[at]);
      at += same;
      continue;
    }
    std::size_t end = at + 1;
    while (end < pixels.size() && end - at < 128 && sameFrom(end) < 2) ++end;
    literal(out,
            Bytes(pixels.begin() + static_cast<std::ptrdiff_t>(at), pixels.begin() + static_cast<std::ptrdiff_t>(end)));
    at = end;
  }
  return out;
}

inline Bytes picture(const Bytes& bodyData) { return form({bmhd(), cmap(rampColours()), body(bodyData)}); }

}  // namespace lbm_fixture
