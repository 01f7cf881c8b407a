// A present pushes only what changed: rows of the frame, or everything when the palette changed
// or the window lost its pixels.
#include "host/core/frames/frame_changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Runs = std::vector<std::pair<int, int>>;

Runs runsOf(const std::vector<host::RowSpan>& spans) {
  Runs runs;
  for (const host::RowSpan& span : spans) runs.emplace_back(span.first, span.count);
  return runs;
}

TEST(FrameChanges, OnlyTheChangedRowsComeBackInRuns) {
  std::vector<std::uint8_t> frame(host::kFramePixels, 3);
  std::array<std::uint8_t, 768> dac{};
  host::FrameChanges changes;

  EXPECT_EQ(runsOf(changes.take(frame, dac)), (Runs{{0, 200}}));  // nothing shown yet
  EXPECT_EQ(runsOf(changes.take(frame, dac)), Runs{});

  frame[std::size_t{5} * 320 + 319] = 9;  // last pixel of row 5
  frame[std::size_t{6} * 320] = 9;        // first pixel of row 6
  frame[std::size_t{10} * 320 + 100] = 9;
  frame[std::size_t{199} * 320 + 7] = 9;
  EXPECT_EQ(runsOf(changes.take(frame, dac)), (Runs{{5, 2}, {10, 1}, {199, 1}}));
  EXPECT_EQ(runsOf(changes.take(frame, dac)), Runs{});
}

TEST(FrameChanges, APaletteChangeOrALostWindowRedrawsEverything) {
  const std::vector<std::uint8_t> frame(host::kFramePixels, 3);
  std::array<std::uint8_t, 768> dac{};
  host::FrameChanges changes;
  changes.take(frame, dac);

  dac[3 * 3 + 1] = 40;
  EXPECT_EQ(runsOf(changes.take(frame, dac)), (Runs{{0, 200}}));
  // The same palette written again (the picture painted from memory) is no change.
  EXPECT_EQ(runsOf(changes.take(frame, dac)), Runs{});

  changes.forget();
  EXPECT_EQ(runsOf(changes.take(frame, dac)), (Runs{{0, 200}}));
}

}  // namespace
