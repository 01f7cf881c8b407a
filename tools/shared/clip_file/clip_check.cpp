/*
 * Compares what a clip's RIFF header claims with the fixed window of bytes that the reader plays,
 * and words the differences as sentences. checkClip works out that window first, from the file
 * size alone, then walks the chunks and judges the format and data chunks against it. Problems
 * pile up in one list, so a file can earn several; only a file that is not RIFF WAVE ends the
 * check early. The helpers that read bytes do not check bounds, so their callers test the file
 * size first.
 */
#include "shared/clip_file/clip_check.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "formats/thousands.h"
#include "shared/clip_file/clip_format.h"

namespace clips {
namespace {

struct Chunk {
  // Printable text from idAt, so it can go straight into a message.
  std::string id;
  std::size_t body;  // offset of the chunk's first byte after its 8-byte head
  // The size as the file states it, which may run past the end of the file.
  std::uint32_t size;
};

// Starts at the highest byte and shifts down to the lowest: 67 2B in hex gives 0x2B67, which is
// 11,111. The caller makes sure that all the bytes lie inside the file.
std::uint32_t little(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

std::string idAt(std::span<const std::uint8_t> b, std::size_t at) {
  std::string id;
  // Unprintable bytes become '?', which keeps control characters out of the messages and cannot
  // match a known id.
  for (std::size_t i = at; i < at + 4; ++i) id += (b[i] >= 32 && b[i] < 127) ? static_cast<char>(b[i]) : '?';
  return id;
}

// The chunks after "RIFF size WAVE", as far as their heads lie inside the file; each body starts
// on an even offset, as RIFF pads odd ones.
std::vector<Chunk> chunksOf(std::span<const std::uint8_t> file) {
  std::vector<Chunk> chunks;
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    const Chunk chunk{idAt(file, at), at + 8, little(file, at + 4, 4)};
    chunks.push_back(chunk);
    // The size leaves out the pad byte, so a 5-byte body moves on by 6. A size beyond the file
    // ends the loop, but the chunk is already listed.
    at = chunk.body + chunk.size + chunk.size % 2;
  }
  return chunks;
}

// Gives the first chunk with the id when there are several. The pointer goes into the vector, so
// it holds only while that vector lives unchanged.
const Chunk* find(const std::vector<Chunk>& chunks, std::string_view id) {
  const auto it = std::find_if(chunks.begin(), chunks.end(), [&](const Chunk& c) { return c.id == id; });
  return it == chunks.end() ? nullptr : &*it;
}

std::string seconds(std::size_t samples) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(samples) / kCardRate);
  return text;
}

void checkFormat(std::span<const std::uint8_t> file, const Chunk& fmt, std::vector<std::string>& problems) {
  // The fields read below end at byte 16 of the body, so both the stated size and the real file
  // must reach that far.
  if (fmt.size < 16 || fmt.body + 16 > file.size()) {
    problems.push_back("the format chunk is cut short");
    return;
  }
  const std::uint32_t tag = little(file, fmt.body, 2);
  const std::uint32_t channels = little(file, fmt.body + 2, 2);
  const std::uint32_t rate = little(file, fmt.body + 4, 4);
  const std::uint32_t bits = little(file, fmt.body + 14, 2);
  // From here on the tests are independent, and one format chunk can add up to four problems.
  if (tag != 1)
    problems.push_back("not plain PCM (format tag " + std::to_string(tag) +
                       "): the reader plays the bytes as 8-bit samples");
  if (bits != 8) {
    problems.push_back(std::to_string(bits) +
                       "-bit samples: the reader plays every byte as an 8-bit unsigned sample, so it sounds as noise");
  }
  if (channels != 1) {
    problems.push_back(std::to_string(channels) + " channels: the reader plays them interleaved as one, " +
                       std::to_string(channels) + " times too slow");
  }
  if (rate != static_cast<std::uint32_t>(kCardRate)) {
    char text[160];
    // A rate of 0 counts as 1 to avoid dividing by zero. A 22,050 file gives 0.50, turned over
    // below into "1.98 times slower"; an 8,000 one gives "1.39 times faster".
    const double speed = static_cast<double>(kCardRate) / std::max<std::uint32_t>(rate, 1);
    std::snprintf(text, sizeof text, "%s samples a second, but the card plays %s: it sounds %.2f times %s",
                  withThousands(rate).c_str(), withThousands(kCardRate).c_str(), speed >= 1 ? speed : 1 / speed,
                  speed >= 1 ? "faster" : "slower");
    problems.push_back(text);
  }
}

}  // namespace

std::string withThousands(std::size_t value) { return formats::withThousands(value); }

ClipCheck checkClip(std::span<const std::uint8_t> file) {
  ClipCheck check;
  // The size is compared before subtracting because the difference is unsigned and would wrap for
  // a file shorter than the header. A 1,044-byte file gives 1,000.
  check.playedBytes = file.size() > kHeaderSize ? std::min(file.size() - kHeaderSize, kMaxSampleBytes) : 0;
  const std::size_t playedEnd = kHeaderSize + check.playedBytes;
  // The length test comes first, as idAt reads up to byte 12.
  if (file.size() < 12 || idAt(file, 0) != "RIFF" || idAt(file, 8) != "WAVE") {
    check.problems.push_back("not a RIFF WAVE file");
    return check;
  }
  const std::vector<Chunk> chunks = chunksOf(file);
  const Chunk* fmt = find(chunks, "fmt ");
  const Chunk* data = find(chunks, "data");
  if (fmt == nullptr) {
    check.problems.push_back("no format chunk");
  } else {
    checkFormat(file, *fmt, check.problems);
  }
  // The reader skips the header unread, but a sound editor, libsndfile and so lorva-clip make read
  // the format first and refuse a file whose samples come before it.
  if (fmt != nullptr && data != nullptr && data->body < fmt->body) {
    check.problems.push_back(
        "the data chunk comes before the format chunk: other programs refuse such a file "
        "(lorva-clip make among them)");
  }
  if (data == nullptr) {
    check.problems.push_back("no data chunk: the reader plays whatever follows byte 44 as sound");
  } else {
    // Example: a LIST chunk of 26 bytes after a canonical format chunk has its body at 44 and ends
    // at 70, so the samples start at 78 and the message names 34 bytes of the 'LIST' chunk.
    if (data->body != kHeaderSize) {
      std::string before;
      for (const Chunk& chunk : chunks) {
        if (chunk.body >= data->body) break;
        // This is the format chunk of the canonical header, which lies wholly inside the 44
        // skipped bytes and so is not heard.
        if (chunk.id == "fmt " && chunk.body == 20 && chunk.size == 16) continue;
        before += (before.empty() ? "" : ", ") + ("'" + chunk.id + "'");
      }
      check.problems.push_back(
          "the samples start at byte " + withThousands(data->body) + ", not 44: the reader plays " +
          (data->body > kHeaderSize ? "the " + withThousands(data->body - kHeaderSize) + " bytes of " +
                                          (before.empty() ? "header" : "the " + before + " chunk") + " before them"
                                    : "the data from the wrong byte") +
          " as sound");
    }
    const std::size_t held = file.size() > data->body ? file.size() - data->body : 0;
    if (data->size > held) {
      check.problems.push_back("the data chunk says " + withThousands(data->size) + " bytes but the file holds " +
                               withThousands(held));
    }
    // Uses the smaller of the stated and the real length, so that a false size, reported above,
    // does not distort the two comparisons below.
    const std::size_t dataEnd = data->body + std::min<std::size_t>(data->size, held);
    if (dataEnd > playedEnd) {
      check.problems.push_back(withThousands(dataEnd - data->body) + " sample bytes: the reader plays only the " +
                               withThousands(kMaxSampleBytes) + " bytes after the header (" + seconds(kMaxSampleBytes) +
                               ")");
    }
    // Five sample bytes from byte 44 end at 49; with their pad byte the file is 50 long, so one
    // extra byte is played.
    if (dataEnd < playedEnd) {
      const std::size_t extra = playedEnd - dataEnd;
      check.problems.push_back(withThousands(extra) + (extra == 1 ? " byte" : " bytes") + " after the data (" +
                               (extra == 1 ? "a pad byte" : "another chunk") + "): the reader plays " +
                               (extra == 1 ? "it" : "them") + " as sound");
    }
  }
  // This test must come before the next: with bytes to play, playedEnd is at most the file size
  // and the last played byte can be read.
  if (check.playedBytes == 0) {
    check.problems.push_back("no samples: the reader plays nothing");
  } else if (file[playedEnd - 1] != kSilence) {
    check.problems.push_back("ends on the sample " + std::to_string(file[playedEnd - 1]) +
                             ", not on silence (128): the clip stops with a click");
  }
  return check;
}

}  // namespace clips
