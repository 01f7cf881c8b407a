// With no title picture kept, because the heap has no room for its buffer or because the file is
// no picture, every repaint gives the plain black background: the subject index and the viewer
// never draw over the text of an earlier screen. Each screen must be the one drawn over a kept
// title picture that is black all over, in the same colours.
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/title_pack.h"

namespace {

using title_testing::TitlePack;

// Every colour distinct and lit but 0, which is black: the font sheet's palette, in which text is
// seen when no title picture brings its own.
pbm::Picture withTextPalette(std::uint8_t pixel) {
  pbm::Picture picture;
  std::fill(picture.pixels.begin(), picture.pixels.end(), pixel);
  for (int i = 1; i < 256; ++i) {
    picture.setColour(
        static_cast<std::uint8_t>(i),
        {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i / 2), static_cast<std::uint8_t>(i * 7)});
  }
  return picture;
}

// Title picture 3 (`lbm\9.lbm`) and a volume long enough for the index window to move.
void writePack(const TitlePack& pack) {
  pbm::writePbmFile(pack.path("lbm\\FONT.LBM"), withTextPalette(title_testing::kMenuColour));
  pack.write("DATA\\VX1LORVA.TXT", title_testing::volumeText(40));
}

// The index after its window has moved, an entry opened from there, and the index after Esc.
std::vector<std::vector<std::uint8_t>> screens(const TitlePack& pack, std::vector<std::string> arguments) {
  const auto shot = [&](const char* name) { return " shot:" + (pack.folder() / name).string(); };
  std::string keys = "Enter";
  for (int i = 0; i < 30; ++i) keys += " Down";
  keys += shot("index.png") + " Enter" + shot("viewer.png") + " Esc" + shot("back.png") + " Esc Esc";
  std::vector<std::string> all{"--headless", "--keys", keys, "/NOSOUND", "/P", "3"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const auto run = testing_support::runBinary(VXL_BINARY, all, pack.folder());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  std::vector<std::vector<std::uint8_t>> rgb;
  for (const char* name : {"index.png", "viewer.png", "back.png"})
    rgb.push_back(title_testing::readPngRgb(pack.folder() / name));
  return rgb;
}

TEST(PlainBackground, WithNoKeptPictureEveryRepaintIsTheSameAsOverABlackPicture) {
  TitlePack black;
  writePack(black);
  pbm::writePbmFile(black.path("lbm\\9.lbm"), withTextPalette(0));
  const auto expected = screens(black, {});
  ASSERT_EQ(expected.size(), 3U);
  const std::vector<std::uint8_t> blank(expected[0].size(), 0);
  for (const auto& screen : expected) ASSERT_NE(screen, blank) << "the screens should show text";

  struct Case {
    const char* name;
    bool pictureIsZeros;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      // The font sheet's 64,000 bytes and the picture buffer's 65,280 less one.
      {"a heap one byte short of the picture buffer", false, {"--heap", "129279"}},
      {"a title picture of 70,000 zero bytes", true, {}},
  };
  for (const Case& c : cases) {
    TitlePack pack;
    writePack(pack);
    if (c.pictureIsZeros) pack.write("lbm\\9.lbm", std::string(70000, '\0'));
    const auto actual = screens(pack, c.arguments);
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(actual[0], expected[0]) << c.name << ": the index after its window moved";
    EXPECT_EQ(actual[1], expected[1]) << c.name << ": the viewer opened from the index";
    EXPECT_EQ(actual[2], expected[2]) << c.name << ": the index after Esc from the viewer";
  }
}

}  // namespace
