// RIFF WAVE files put together chunk by chunk, so that a test can make exactly the file a sound
// editor would: any format, extra chunks before the data, odd data with its pad byte.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace clip_fixture {

using Bytes = std::vector<std::uint8_t>;

inline void putLittle(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A chunk's head and body, and the pad byte after an odd body.
inline Bytes chunk(const std::string& id, const Bytes& body) {
  Bytes out(id.begin(), id.end());
  putLittle(out, static_cast<std::uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) out.push_back(0);
  return out;
}

inline Bytes formatChunk(int channels, int rate, int bits) {
  Bytes body;
  const int frame = channels * bits / 8;
  putLittle(body, 1, 2);
  putLittle(body, static_cast<std::uint32_t>(channels), 2);
  putLittle(body, static_cast<std::uint32_t>(rate), 4);
  putLittle(body, static_cast<std::uint32_t>(rate * frame), 4);
  putLittle(body, static_cast<std::uint32_t>(frame), 2);
  putLittle(body, static_cast<std::uint32_t>(bits), 2);
  return chunk("fmt ", body);
}

inline Bytes riff(const std::vector<Bytes>& chunks) {
  Bytes inner{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
  Bytes out{'R', 'I', 'F', 'F'};
  putLittle(out, static_cast<std::uint32_t>(inner.size()), 4);
  out.insert(out.end(), inner.begin(), inner.end());
  return out;
}

// 8-bit mono at `rate`: the clip form the reader plays.
inline Bytes clip8(const Bytes& samples, int rate = 11'111) {
  return riff({formatChunk(1, rate, 8), chunk("data", samples)});
}

// `frames` of a sine of `frequency` at `level` (of full scale) on every channel, as 16-bit samples.
inline Bytes sine16(int channels, int rate, std::size_t frames, double frequency, double level) {
  Bytes data;
  for (std::size_t i = 0; i < frames; ++i) {
    const double v = level * std::sin(2 * 3.14159265358979 * frequency * static_cast<double>(i) / rate);
    for (int c = 0; c < channels; ++c)
      putLittle(data, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(v * 32767))), 2);
  }
  return data;
}

}  // namespace clip_fixture
