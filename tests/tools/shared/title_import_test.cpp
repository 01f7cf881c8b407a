// A canvas of any size through the import, and the work bounds that keep a small one quick.
#include "shared/title_art/title_import.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "shared/title_art/legibility.h"

namespace {

TEST(TitleImport, TheTextAreaKeepsTheScreensMarginsOnAnySize) {
  struct Case {
    int width, height, columns, rows;
  };
  const Case cases[] = {{320, 200, 38, 24}, {24, 24, 1, 2}, {24, 16, 1, 1}, {23, 24, 0, 2}, {1, 1, 0, 0}};
  for (const Case& c : cases) {
    const pictures::TextArea area = pictures::textAreaOf(c.width, c.height);
    EXPECT_EQ(area.columns, c.columns) << c.width << " x " << c.height;
    EXPECT_EQ(area.rows, c.rows) << c.width << " x " << c.height;
  }
}

// Noise packs badly: with a limit no file can meet, the import shrinks until it runs out of steps
// or of its bound, and says each step.
TEST(TitleImport, ShrinksAsFarAsItsBoundAllows) {
  pictures::RgbImage canvas(24, 24);
  std::uint32_t seed = 7;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      canvas.at(x, y) = pictures::rgb(static_cast<int>(seed >> 24), static_cast<int>(seed >> 16 & 0xFF),
                                      static_cast<int>(seed >> 8 & 0xFF));
    }
  pictures::ImportOptions options;
  options.reduction.dithering = 1;
  options.largestFile = 1;
  const pictures::ImportedPicture all = pictures::importCanvas(canvas, options);
  EXPECT_FALSE(all.fits);
  EXPECT_EQ(all.picture.width, 24);
  EXPECT_EQ(all.picture.height, 24);
  EXPECT_EQ(all.used.colours, 16);
  EXPECT_EQ(all.used.dithering, 0.0f);
  EXPECT_EQ(all.steps.size(), 14u);  // 1 to 0.5 to 0.25 to 0, then 208 colours a fifth at a time to 16

  options.mostShrinks = 1;
  const pictures::ImportedPicture one = pictures::importCanvas(canvas, options);
  EXPECT_FALSE(one.fits);
  EXPECT_EQ(one.steps.size(), 1u);
  EXPECT_EQ(one.used.dithering, 0.5f);
}

}  // namespace
