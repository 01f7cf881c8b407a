/*
 * Builds a whole clip in memory, then saves it. writeClip converts the samples, adds the closing
 * silence and checks the length before it lays down the header, because the header's sizes depend
 * on the final count. saveClip calls it before touching the path, so a clip that is too long
 * leaves the file system alone.
 */
#include "shared/clip_file/clip_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/output_file.h"

namespace clips {
namespace {

void putId(std::vector<std::uint8_t>& out, std::string_view id) { out.insert(out.end(), id.begin(), id.end()); }

void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A fixed sequence from 0 to 1, the same on every build.
float ditherAt(std::size_t i) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B9u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  // The 24 bits kept fit a float exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// An exact 0 gets no dither and gives 128, so digital silence stays silent. A sample of 0.5 lies
// at 191.5 and becomes 191 or 192, depending on its position.
std::uint8_t toUnsigned8(float sample, std::size_t i) {
  const float triangular = ditherAt(2 * i) - ditherAt(2 * i + 1);  // -1 to 1, peaked at 0
  const float level = 128.0f + std::clamp(sample, -1.0f, 1.0f) * 127.0f + (sample == 0 ? 0 : triangular * 0.5f);
  return static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 255L));
}

}  // namespace

std::vector<std::uint8_t> writeClip(std::span<const float> samples) {
  std::vector<std::uint8_t> data;
  data.reserve(samples.size() + 2);
  for (std::size_t i = 0; i < samples.size(); ++i) data.push_back(toUnsigned8(samples[i], i));
  // No samples at all become two silent ones: one from this line, one from the next to make the
  // count even.
  if (data.empty() || data.back() != kSilence) data.push_back(kSilence);
  if (data.size() % 2 != 0) data.push_back(kSilence);
  // Checked after the padding: 32,766 samples that end off silence grow to 32,768 and are refused.
  if (data.size() > kMaxClipSamples) {
    throw std::length_error(std::to_string(data.size()) + " samples do not fit in the reader's " +
                            std::to_string(kMaxSampleBytes) + " sample bytes");
  }

  const auto dataSize = static_cast<std::uint32_t>(data.size());
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + data.size());
  putId(out, "RIFF");
  // The 36 is "WAVE" (4), the format chunk with its head (24) and the data chunk's head (8). A
  // clip of 1,000 samples states 1,036 and takes 1,044 bytes.
  putLittle(out, 36 + dataSize, 4);
  putId(out, "WAVE");
  putId(out, "fmt ");
  putLittle(out, 16, 4);         // format chunk size
  putLittle(out, 1, 2);          // PCM
  putLittle(out, 1, 2);          // one channel
  putLittle(out, kCardRate, 4);  // samples a second
  putLittle(out, kCardRate, 4);  // bytes a second
  putLittle(out, 1, 2);          // bytes a sample frame
  putLittle(out, 8, 2);          // bits a sample
  putId(out, "data");
  putLittle(out, dataSize, 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::size_t saveClip(const std::filesystem::path& path, std::span<const float> samples) {
  const std::vector<std::uint8_t> bytes = writeClip(samples);
  if (const std::string failure = formats::writeWholeFile(path, bytes); !failure.empty()) {
    throw std::runtime_error(failure);
  }
  // One byte is one sample, so this count includes any silence added at the end.
  return bytes.size() - kHeaderSize;
}

}  // namespace clips
