// Where the frame lands in the window and how it is scaled: every frame pixel must survive the
// round trip through the window, sampled at its centre, at every scale.
#include "host/core/frames/frame_scaler.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using host::PictureArea;

// One window size and the area pictureArea must return for it, with x and y counted from the
// window's top-left corner.
struct AreaCase {
  int windowWidth, windowHeight;
  PictureArea expected;
};

TEST(FrameScaler, PictureAreaIsTheLargestWholeMultipleOf320By240Centred) {
  // Worked through for 1000 by 800: 1000 / 320 and 800 / 240 both give 3, so the picture is 960 by
  // 720, and the 40 and 80 pixels left over are halved into the offsets 20 and 40. At 2000 by 740
  // the width would allow 6 but the height only 3. At 300 by 200 the scale stays at 1 and the
  // offsets at 0 instead of going negative.
  const std::vector<AreaCase> cases{
      {960, 720, {0, 0, 960, 720}},                                      // the default window at scale 3
      {1000, 800, {20, 40, 960, 720}},                                   // a little larger: still 3, centred
      {1920, 1080, {320, 60, 1280, 960}},                                // full HD: 4, pillar-boxed
      {2000, 740, {520, 10, 960, 720}},                                  // wide and low: the height decides
      {320, 240, {0, 0, 320, 240}},       {300, 200, {0, 0, 320, 240}},  // smaller than one: the top-left part shows
  };
  for (const AreaCase& c : cases) {
    const PictureArea area = host::pictureArea(c.windowWidth, c.windowHeight);
    EXPECT_EQ(area.x, c.expected.x) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(area.y, c.expected.y) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(area.width, c.expected.width) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(area.height, c.expected.height) << c.windowWidth << "x" << c.windowHeight;
  }
}

TEST(FrameScaler, EveryFrameRowOwnsAContiguousRunOfWindowRowsAndNoneIsLeftOver) {
  for (int scale = 1; scale <= 6; ++scale) {
    const host::FrameScaler scaler(PictureArea{0, 0, 320 * scale, 240 * scale});
    // The window row at which the next frame row must begin; carrying it along shows up both gaps
    // and overlaps between runs.
    int next = 0;
    for (int row = 0; row < host::kFrameHeight; ++row) {
      const host::RowSpan rows = scaler.areaRows({row, 1});
      ASSERT_EQ(rows.first, next) << "scale " << scale << " row " << row;
      // The 200 frame rows share 240 x scale window rows, so at scale 1 some rows get two window
      // rows, but none may get fewer than the scale.
      ASSERT_GE(rows.count, scale) << "scale " << scale << " row " << row;  // 1.2 x scale, rounded
      // areaRows and sourceRow must be inverses: each window row of the run leads back to the same
      // frame row.
      for (int i = rows.first; i < rows.first + rows.count; ++i) ASSERT_EQ(scaler.sourceRow(i), row);
      next = rows.first + rows.count;
    }
    EXPECT_EQ(next, 240 * scale);
    EXPECT_EQ(scaler.areaRows({0, host::kFrameHeight}).count, 240 * scale);
  }
}

TEST(FrameScaler, SamplingTheWindowAtEachPixelCentreGivesTheFrameBack) {
  std::vector<std::uint8_t> frame(host::kFramePixels);
  // The byte wraps at 256, yet neighbours in a row differ by 7 and pixels one above the other by
  // 193, so a sample taken one pixel off shows up.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  std::uint32_t colours[256];
  // 256 distinct values from 0x1000 to 0x10FF, none of them the 0xDEAD that marks an untouched
  // window pixel.
  std::iota(std::begin(colours), std::end(colours), 0x1000U);

  for (int scale : {1, 3, 4}) {
    // The extra 10 and 6 pixels are too few for a larger scale, so they become borders of 5 and 3
    // pixels on each side.
    const int width = 320 * scale + 10;
    const int height = 240 * scale + 6;
    const host::FrameScaler scaler(host::pictureArea(width, height));
    std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height, 0xDEAD);
    scaler.draw(frame, colours, {0, host::kFrameHeight}, window.data(), width, width, height);

    const PictureArea& area = scaler.area();
    for (int row = 0; row < host::kFrameHeight; ++row) {
      // The centre of the row in whole numbers: at scale 3, row 0 gives 3 + 720 / 400 = 4 and row
      // 199 gives 3 + 399 * 720 / 400 = 721.
      const int wy = area.y + (2 * row + 1) * area.height / (2 * host::kFrameHeight);
      for (int column = 0; column < host::kFrameWidth; ++column) {
        const int wx = area.x + (2 * column + 1) * area.width / (2 * host::kFrameWidth);
        ASSERT_EQ(window[static_cast<std::size_t>(wy) * width + wx], colours[frame[row * 320 + column]])
            << "scale " << scale << " at " << column << "," << row;
      }
    }
    // The borders around the picture are left alone.
    EXPECT_EQ(window[0], 0xDEADU);
    EXPECT_EQ(window.back(), 0xDEADU);
  }
}

TEST(FrameScaler, DrawingSomeRowsTouchesOnlyTheirWindowRows) {
  const std::vector<std::uint8_t> frame(host::kFramePixels, 1);
  std::uint32_t colours[256]{};
  colours[1] = 7;
  const host::FrameScaler scaler(PictureArea{0, 0, 960, 720});
  std::vector<std::uint32_t> window(std::size_t{960} * 720, 0);
  scaler.draw(frame, colours, {100, 2}, window.data(), 960, 960, 720);
  // The expected rows come from areaRows, so this checks that draw agrees with it; one column in
  // the middle stands for each row.
  const host::RowSpan touched = scaler.areaRows({100, 2});
  for (int row = 0; row < 720; ++row) {
    const bool inside = row >= touched.first && row < touched.first + touched.count;
    ASSERT_EQ(window[static_cast<std::size_t>(row) * 960 + 480], inside ? 7U : 0U) << row;
  }
}

TEST(FrameScaler, AWindowSmallerThanThePictureIsNeverWrittenPast) {
  const std::vector<std::uint8_t> frame(host::kFramePixels, 1);
  std::uint32_t colours[256]{};
  colours[1] = 7;
  const int width = 300;
  const int height = 200;
  // The area is still 320 by 240 here, larger than the window, so draw has to clip on the right
  // and at the bottom.
  const host::FrameScaler scaler(host::pictureArea(width, height));
  // One guard row past the end: it must stay untouched.
  std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * (height + 1), 0);
  // The height passed leaves out the guard row. Without clipping at the right, the last window row
  // would run 20 pixels into it.
  scaler.draw(frame, colours, {0, host::kFrameHeight}, window.data(), width, width, height);
  // The last visible pixel must be drawn, so clipping may not stop short either.
  EXPECT_EQ(window[static_cast<std::size_t>(height - 1) * width + width - 1], 7U);
  for (int column = 0; column < width; ++column)
    ASSERT_EQ(window[static_cast<std::size_t>(height) * width + column], 0U);
}

}  // namespace
