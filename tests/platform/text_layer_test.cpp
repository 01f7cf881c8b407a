// The text layer: glyphs told one by one become the runs a host reads.
#include "platform/text_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::TextLayer;

// A string told glyph by glyph as the font draws it: each glyph `width` columns wide, the pen
// moving by one column less, "_" a character without a glyph (width 0).
void tell(TextLayer& layer, const std::string& text, std::uint16_t x, std::uint16_t y, std::uint8_t c = 241,
          std::uint8_t c2 = 240, std::uint8_t width = 6) {
  std::uint16_t pen = x;
  for (const char character : text) {
    const std::uint8_t w = character == '_' ? 0 : width;
    layer.glyph(static_cast<std::uint8_t>(character), pen, y, c, c2, w);
    pen = static_cast<std::uint16_t>(pen + w - 1);
  }
}

std::vector<std::string> texts(const TextLayer& layer) {
  std::vector<std::string> out;
  for (const auto& run : layer.runs()) out.push_back(run.text);
  return out;
}

TEST(TextLayer, GlyphsAlongOnePenLineInOnePairAreOneRun) {
  TextLayer layer;
  tell(layer, "SOUND IS ", 5, 133);
  tell(layer, "ON", 5 + 9 * 5, 133);    // where the pen stopped: print goes on
  tell(layer, "a_b", 5, 141);           // no glyph for "_": nothing drawn, the pen one column back
  tell(layer, "red", 13, 141, 97, 96);  // from the pen, but in another pair: a run of its own
  tell(layer, "far", 200, 141);         // a jump of the pen is another run
  const auto runs = layer.runs();
  ASSERT_EQ(texts(layer), (std::vector<std::string>{"SOUND IS ON", "ab", "red", "far"}));
  EXPECT_EQ(runs[0].x, 5);
  EXPECT_EQ(runs[0].y, 133);
  EXPECT_EQ(runs[0].right, 5 + 11 * 5 + 1);  // one past the last glyph's last column
  EXPECT_EQ(runs[2].c, 97);
  EXPECT_EQ(runs[2].c2, 96);
}

TEST(TextLayer, ARowDrawnAgainInPlaceTakesTheOldOnesPlace) {
  TextLayer layer;
  for (int pass = 0; pass < 3; ++pass) {
    tell(layer, "First", 5, 8);
    tell(layer, "Selected", 5, 16, static_cast<std::uint8_t>(32 + pass), static_cast<std::uint8_t>(31 + pass));
    tell(layer, "Third", 5, 24);
  }
  const auto runs = layer.runs();
  ASSERT_EQ(texts(layer), (std::vector<std::string>{"First", "Selected", "Third"}));
  EXPECT_EQ(runs[1].c, 34);  // the last pass's colours
}

TEST(TextLayer, APictureOrAModeSetTakesTheTextAway) {
  TextLayer layer;
  tell(layer, "top", 5, 5);
  tell(layer, "bottom", 5, 190);
  tell(layer, "   ", 5, 100);  // spaces only: nothing to read
  EXPECT_EQ(texts(layer), (std::vector<std::string>{"top", "bottom"}));
  layer.painted(320 * 100);  // a picture cut short after 100 rows
  EXPECT_EQ(texts(layer), (std::vector<std::string>{"bottom"}));
  tell(layer, "again", 5, 5);
  EXPECT_EQ(texts(layer), (std::vector<std::string>{"again", "bottom"}));  // top to bottom
  layer.clear();
  EXPECT_TRUE(layer.runs().empty());
}

}  // namespace
