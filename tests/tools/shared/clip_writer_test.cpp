// The one clip writer: the canonical header at the card's rate, and data the reader plays whole.
#include "shared/clip_file/clip_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "shared/clip_file/clip_check.h"

namespace {

TEST(ClipWriter, WritesTheCanonicalHeaderAtTheCardsRate) {
  const std::vector<float> samples{0, 0.5f, -0.5f, 0};
  const std::vector<std::uint8_t> file = clips::writeClip(samples);
  const std::vector<std::uint8_t> header{'R', 'I', 'F', 'F', 40, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                         ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x67, 0x2B, 0,   0,   0x67, 0x2B,
                                         0,   0,   1,   0,   8,  0, 'd', 'a', 't', 'a',  4,    0,   0,   0};
  ASSERT_EQ(file.size(), 48u);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 44), header);
  EXPECT_EQ(file[44], 128);
  EXPECT_EQ(file[47], 128);
  EXPECT_NEAR(file[45], 128 + 63.5, 1);
  EXPECT_NEAR(file[46], 128 - 63.5, 1);
}

TEST(ClipWriter, EndsEveryClipOnSilenceWithAnEvenCount) {
  const struct {
    std::vector<float> samples;
    std::size_t written;
  } cases[] = {
      {{0.5f, 0}, 2},           // already at rest and even
      {{0.5f, 0, 0}, 4},        // odd: one more silent sample, never a pad byte
      {{0.5f, 0.5f}, 4},        // off silence: silence added, then made even
      {{0.5f, 0.5f, 0.5f}, 4},  // off silence and odd
      {{}, 2},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> file = clips::writeClip(c.samples);
    EXPECT_EQ(file.size() - 44, c.written) << c.samples.size();
    EXPECT_TRUE(clips::checkClip(file).problems.empty()) << c.samples.size();
  }
}

TEST(ClipWriter, RefusesWhatTheReaderCannotHold) {
  EXPECT_NO_THROW(clips::writeClip(std::vector<float>(32'766, 0)));
  EXPECT_THROW(clips::writeClip(std::vector<float>(32'767, 0)), std::length_error);
  EXPECT_THROW(clips::writeClip(std::vector<float>(32'766, 0.5f)), std::length_error);  // its silence would not fit
}

}  // namespace
