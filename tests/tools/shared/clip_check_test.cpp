// The clip check against files made the ways sound editors make them.
#include "shared/clip_file/clip_check.h"

#include <gtest/gtest.h>

#include <string>

#include "support/wav_fixture.h"

namespace {

using clip_fixture::Bytes;
using clip_fixture::chunk;
using clip_fixture::clip8;
using clip_fixture::formatChunk;
using clip_fixture::riff;

// The first and last samples are silence; between them odd positions hold 108 and even ones 148.
// The cases below rely on this: cut to 90 samples, the clip ends at position 89, on 108; cut to
// 32,767, it ends at position 32,766, on 148.
Bytes quietSamples(std::size_t count) {
  Bytes s(count, 128);
  for (std::size_t i = 1; i + 1 < count; ++i) s[i] = static_cast<std::uint8_t>(128 + (i % 2 == 0 ? 20 : -20));
  return s;
}

// The line end after each problem keeps a phrase from matching across two of them.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST(ClipCheck, ACanonicalClipEndingOnSilencePlaysAsItSounds) {
  const clips::ClipCheck check = clips::checkClip(clip8(quietSamples(100)));
  EXPECT_TRUE(check.problems.empty()) << joined(check.problems);
  EXPECT_EQ(check.playedBytes, 100u);
}

TEST(ClipCheck, NamesWhatTheReaderWouldMakeOfEachFault) {
  // The pad byte is played as well, so the last sample heard is 0 instead of the silence at the
  // end of the data. That is why this case expects two problems.
  Bytes oddWithPad = clip8(quietSamples(101));  // the writer pads odd data with a 0
  Bytes cutShort = clip8(quietSamples(100));
  // Only the end of the file goes: the header still promises 100 bytes while 90 remain.
  cutShort.resize(cutShort.size() - 10);
  Bytes offSilence = quietSamples(100);
  offSilence.back() = 200;
  const struct {
    const char* name;
    Bytes file;
    // One fragment for each problem expected, in any order. The numbers follow from the chunk
    // sizes: a LIST chunk of 26 bytes with its 8-byte header moves the samples from 44 to 78. The
    // chunk after the data is 8 + 4 = 12 bytes, and its body is filled with 128 so that the last
    // byte played is silence and adds no second problem.
    std::vector<std::string> said;
  } cases[] = {
      {"16-bit stereo 44.1 kHz",
       riff({formatChunk(2, 44'100, 16), chunk("data", clip_fixture::sine16(2, 44'100, 441, 440, 0.5))}),
       {"16-bit samples", "2 channels",
        "44,100 samples a second, but the card plays 11,111: it sounds 3.97 times slower", "ends on the sample 40"}},
      {"the common 11,025",
       clip8(quietSamples(100), 11'025),
       {"11,025 samples a second, but the card plays 11,111: it sounds 1.01 times faster"}},
      {"a LIST chunk before the data",
       riff({formatChunk(1, 11'111, 8), chunk("LIST", Bytes(26, 'x')), chunk("data", quietSamples(100))}),
       {"the samples start at byte 78, not 44: the reader plays the 34 bytes of the 'LIST' chunk before them as "
        "sound"}},
      {"odd data and its pad byte",
       oddWithPad,
       {"1 byte after the data (a pad byte): the reader plays it as sound", "ends on the sample 0"}},
      {"a chunk after the data",
       riff({formatChunk(1, 11'111, 8), chunk("data", quietSamples(100)), chunk("id3 ", Bytes(4, 128))}),
       {"12 bytes after the data (another chunk)"}},
      {"off silence", clip8(offSilence), {"ends on the sample 200, not on silence (128): the clip stops with a click"}},
      {"too long",
       clip8(quietSamples(40'000)),
       {"40,000 sample bytes: the reader plays only the 32,767 bytes after the header (2.95 s)",
        "ends on the sample 148"}},
      {"cut short", cutShort, {"the data chunk says 100 bytes but the file holds 90", "ends on the sample 108"}},
      {"no samples", clip8({}), {"no samples: the reader plays nothing"}},
      {"not a WAVE file", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'P', 'B', 'M', ' '}, {"not a RIFF WAVE file"}},
      {"no data chunk", riff({formatChunk(1, 11'111, 8), chunk("LIST", quietSamples(100))}), {"no data chunk"}},
      // The samples at byte 44 all the same (behind a JUNK chunk), and as many as the reader plays, so
      // that the format after them lies past what it plays: nothing else is wrong.
      {"the data before the format",
       riff({chunk("JUNK", Bytes(16, 0)), chunk("data", quietSamples(32'767)), formatChunk(1, 11'111, 8)}),
       {"the data chunk comes before the format chunk: other programs refuse such a file (lorva-clip make among "
        "them)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const clips::ClipCheck check = clips::checkClip(c.file);
    const std::string all = joined(check.problems);
    // The count catches problems nobody listed, which the search for fragments alone would let
    // through. A new message from the check therefore needs a fragment in every case that triggers
    // it.
    EXPECT_EQ(check.problems.size(), c.said.size()) << all;
    for (const std::string& words : c.said)
      EXPECT_NE(all.find(words), std::string::npos) << "missing: " << words << "\n" << all;
  }
}

}  // namespace
