// The measure of how well text reads over a picture, and the darkening that makes it read.
#include "shared/title_art/legibility.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using pictures::relativeLuminance;

TEST(Legibility, LuminanceOfTheShownColours) {
  struct Case {
    pbm::Colour colour;
    double luminance;
  };
  // A colour map byte keeps only its top 6 bits on the screen: 255 and 252 both show as white.
  const Case cases[] = {
      {{0, 0, 0}, 0.0},      {{255, 255, 255}, 1.0}, {{252, 252, 252}, 1.0},    {{3, 3, 3}, 0.0}, {{255, 0, 0}, 0.2126},
      {{0, 255, 0}, 0.7152}, {{0, 0, 255}, 0.0722},  {{128, 128, 128}, 0.2232},  // 6 bits 32, widened to 130
  };
  for (const Case& c : cases)
    EXPECT_NEAR(relativeLuminance(c.colour), c.luminance, 5e-4) << int{c.colour.red} << "," << int{c.colour.green};
  EXPECT_NEAR(pictures::contrastRatio(1.0, 0.0), 21.0, 1e-9);
  EXPECT_NEAR(pictures::contrastRatio(0.0, 1.0), 21.0, 1e-9);
}

pbm::Picture blackPicture() {
  pbm::Picture picture;
  picture.setColour(1, {255, 255, 255});
  return picture;
}

void paintBlock(pbm::Picture& picture, int x, int y, std::uint8_t index) {
  for (int row = y; row < y + 8; ++row)
    for (int column = x; column < x + 8; ++column) picture.at(column, row) = index;
}

TEST(Legibility, BlocksCoverOnlyTheViewersTextArea) {
  pbm::Picture picture = blackPicture();
  // White outside the text area (the left and right margins, the rows below 192) is not counted.
  paintBlock(picture, 0, 40, 1);
  paintBlock(picture, 312, 40, 1);
  paintBlock(picture, 100, 192, 1);
  EXPECT_EQ(pictures::textBlocks(picture).size(), 38u * 24u);
  EXPECT_EQ(pictures::brightestTextBlock(picture).meanLuminance, 0.0);

  // A star is one pixel in 64: it leaves its block dark.
  picture.at(50, 50) = 1;
  EXPECT_NEAR(pictures::brightestTextBlock(picture).meanLuminance, 1.0 / 64, 1e-9);

  // A white square off the grid shares itself among blocks, two of them partly outside the area:
  // of the two equal ones inside, the upper is named.
  for (int row = 180; row < 188; ++row)
    for (int column = 306; column < 314; ++column) picture.at(column, row) = 1;
  const pictures::TextBlock brightest = pictures::brightestTextBlock(picture);
  EXPECT_EQ(brightest.x, 304);
  EXPECT_EQ(brightest.y, 176);
  EXPECT_NEAR(brightest.meanLuminance, 4.0 * 6 / 64, 1e-9);
}

double linear(float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

TEST(Legibility, DarkeningDimsBrightAreasAndLeavesTheDarkAlone) {
  pictures::RgbImage image;
  for (int y = 0; y < pictures::kHeight; ++y)
    for (int x = 0; x < pictures::kWidth; ++x) image.at(x, y) = {0.05f, 0.05f, 0.08f};
  // A bright disc with a darker band across it, and a lone star far from it.
  for (int y = 100; y < 160; ++y)
    for (int x = 200; x < 260; ++x)
      if (std::hypot(x - 230, y - 130) < 28)
        image.at(x, y) = y >= 128 && y < 132 ? pictures::Rgb{0.5f, 0.5f, 0.5f} : pictures::Rgb{1, 0.95f, 0.9f};
  image.at(40, 40) = {1, 1, 1};
  const pictures::RgbImage before = image;

  pictures::darkenTextArea(image, 0.25);

  // Every block's mean, from the canvas itself.
  double worst = 0;
  for (int by = 0; by < 192; by += 8)
    for (int bx = 8; bx < 312; bx += 8) {
      double sum = 0;
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) {
          const pictures::Rgb c = image.at(x, y);
          sum += 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
        }
      worst = std::max(worst, sum / 64);
    }
  EXPECT_LE(worst, 0.25 + 1e-6);

  // The star and the sky two blocks away from the disc are untouched.
  EXPECT_EQ(image.at(40, 40).r, 1.0f);
  EXPECT_EQ(image.at(180, 130).g, before.at(180, 130).g);
  EXPECT_EQ(image.at(230, 60).b, before.at(230, 60).b);
  // The disc is dimmer but keeps its band: the band is still darker than the disc around it.
  EXPECT_LT(image.at(230, 120).r, before.at(230, 120).r);
  EXPECT_LT(image.at(230, 130).r, image.at(230, 124).r * 0.8f);
}

}  // namespace
