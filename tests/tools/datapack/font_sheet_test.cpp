// The font sheet tool, and the sheet it makes from our glyph art as the program sees it.
#include "datapack/font_sheet/font_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "datapack/font_sheet/glyph_art.h"
#include "host/recording/recording_host.h"
#include "lbm/lbm.h"
#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

constexpr std::string_view kLegend =
    "legend . 0\n"
    "legend o 240\n"
    "legend # 241\n";

// Reads from the source tree, not from the folder the program runs in, so the art is compared as
// it was written.
std::string readSource(const std::string& path) {
  return testing_support::fileText(std::filesystem::path(VXL_SOURCE_DIR) / path);
}

TEST(GlyphArt, FaultsAreReportedWithTheirLine) {
  struct Case {
    std::string art;
    int line;
    std::string says;
  };
  const std::string twoRows = "glyph A\n.#.\n#.#\n";
  const Case cases[] = {
      {"legend x 17\n", 1, "0 or 240 to 246"},
      {"legend xx 241\n", 1, "legend SYMBOL CODE"},
      {std::string(kLegend) + "legend # 240\n", 4, "twice"},
      {std::string(kLegend) + "glyph A\n.#.\n#?#\n", 6, "'?' is not in the legend"},
      {std::string(kLegend) + "glyph A\n.#.\n#.\n", 6, "differ in width"},
      {std::string(kLegend) + "glyph A\n.#.\n", 6, "fewer than 2 rows"},
      {std::string(kLegend) + twoRows + twoRows, 7, "a second glyph A"},
      {std::string(kLegend) + "glyph AB\n", 4, "one character"},
      {std::string(kLegend) + ".#.\n", 4, "expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.art);
    try {
      font_sheet::parseGlyphArt(c.art, 2);
      // Reached only if the parser accepts the faulty art; an exception of another type is not
      // caught here and fails the test too.
      ADD_FAILURE() << "no fault found";
    } catch (const font_sheet::ArtError& error) {
      EXPECT_EQ(error.line(), c.line) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

// '#' is both the comment mark and a legend symbol. Before a glyph heading "# a comment" is
// skipped, but within the two rows of a block "#o" must be read as the pixels 241 and 240.
TEST(GlyphArt, RowsBeginningWithTheCommentMarkAreArtInsideABlock) {
  const auto art = font_sheet::parseGlyphArt(std::string(kLegend) + "# a comment\n\nglyph space\n#o\n..\n", 2);
  const auto& glyph = art.glyphs.at(' ');
  EXPECT_EQ(glyph.rows, (std::vector<std::vector<std::uint8_t>>{{241, 240}, {0, 0}}));
}

TEST(FontSheet, ArtMustFitTheTables) {
  std::string art(kLegend);
  art += "glyph A\n";
  for (int row = 0; row < 8; ++row) art += "#....\n";  // one column short of its cell
  art += "glyph <\n";
  for (int row = 0; row < 8; ++row) art += "#\n";  // borrows a column of another cell
  // The check gathers all its findings in one list and does not stop at the first, so a single
  // sheet can show a wrong width, a glyph without a cell and missing art together.
  const auto faults = font_sheet::checkAgainstTables(font_sheet::parseGlyphArt(art, 8));
  const auto mentions = [&](const std::string& text) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(mentions("A is 5 wide, its cell 6"));
  EXPECT_TRUE(mentions("< has no cell of its own"));
  EXPECT_TRUE(mentions("no art for B"));
  EXPECT_TRUE(mentions("no art for space"));
  EXPECT_FALSE(mentions("overlap"));
}

TEST(FontSheet, EachGlyphLandsInItsCell) {
  std::string art(kLegend);
  art += "glyph g\n";
  // Only the last row has colour, at its first and sixth columns, so a glyph placed one pixel off
  // in either direction is noticed.
  for (int row = 0; row < 8; ++row) art += row == 7 ? "o....#\n" : "......\n";
  const pbm::Picture sheet = font_sheet::makeSheet(font_sheet::parseGlyphArt(art, 8));
  EXPECT_EQ(sheet.at(lbm::fx['g'], lbm::fy['g'] + 7), 240);
  EXPECT_EQ(sheet.at(lbm::fx['g'] + 5, lbm::fy['g'] + 7), 241);
  // The sheet has 64000 pixels and two are set, so nothing may be drawn outside the cell, and
  // letters without art leave theirs at 0.
  EXPECT_EQ(std::count(sheet.pixels.begin(), sheet.pixels.end(), 0), 64000 - 2);
}

// Our own art, through the build's sheet in the data pack and the program's loader.
class OurFont : public ::testing::Test {
 protected:
  // The machine is a member and so exists before the body runs. The module is then reset, so that
  // no font held from an earlier test can stand in for the one loadfont reads from the run folder.
  OurFont()
      : machine(platform::PcConfig{
            .currentDirectory = VXL_RUN_DIR, .arguments = {}, .heapBytes = platform::Heap::kDefaultBytes}) {
    lbm::resetModule();
    lbm::loadfont();
  }
  // The pixels a string draws on a blank screen.
  long inkOf(std::string_view s) {
    // Set again for each string, or the ink of the one before would be counted with it. Both
    // colours passed below are other than 0, so counting the bytes that are not 0 finds what was
    // drawn.
    lbm::Setmode(lbm::kGraphicsMode);
    lbm::printxyc(s, 100, 100, 241, 240);
    const auto frame = machine.pc.memory.frameBuffer();
    return std::count_if(frame.begin(), frame.end(), [](std::uint8_t b) { return b != 0; });
  }
  testing_support::TestMachine machine;
};

TEST_F(OurFont, TheSheetInTheDataPackIsTheArt) {
  const auto art = font_sheet::parseGlyphArt(readSource("assets/font/glyphs.txt"), lbm::kGlyphHeight);
  EXPECT_TRUE(font_sheet::checkAgainstTables(art).empty());
  const pbm::Picture sheet = font_sheet::makeSheet(art);
  ASSERT_TRUE(lbm::fontHeld);
  // Compares what the program loaded with a sheet made afresh from the art, so a data pack built
  // from older art fails. ASSERT stops at the first difference, where EXPECT could print
  // thousands.
  for (std::uint16_t w = 0; w < 64000; ++w) ASSERT_EQ(lbm::fm(w), sheet.pixels[w]) << "sheet byte " << w;
}

TEST_F(OurFont, EveryGlyphHasInkAndCodesWithoutOneDrawNothing) {
  for (const std::uint8_t code : font_sheet::codesWithCells()) {
    SCOPED_TRACE(static_cast<char>(code));
    const char c = static_cast<char>(code);
    // A space has a cell, for its width, but must leave no ink.
    if (code == ' ') {
      EXPECT_EQ(inkOf(std::string_view(&c, 1)), 0);
    } else {
      EXPECT_GT(inkOf(std::string_view(&c, 1)), 0);
    }
  }
  // Stray control codes, the codes above 126, and the few that borrow another cell's first column.
  for (int code = 0; code < 256; ++code) {
    if (lbm::fbredde[code] > 1) continue;
    const char c = static_cast<char>(code);
    EXPECT_EQ(inkOf(std::string_view(&c, 1)), 0) << code;
  }
}

TEST_F(OurFont, OnlyGlyphColourCodesAreOnTheSheet) {
  // The same values that the art's legend accepts, checked here on the sheet as loaded: 0 for
  // blank and 240 to 246 for colour.
  for (std::uint16_t w = 0; w < 64000; ++w) {
    const std::uint8_t v = lbm::fm(w);
    ASSERT_TRUE(v == 0 || (v >= 240 && v <= 246)) << "sheet byte " << w << " is " << int(v);
  }
}

TEST(WholeProgram, StartsWithTheFontSheetAndEndsWithoutIt) {
  const auto withSheet = testing_support::runBinary(VXL_BINARY, {"--headless"}, VXL_RUN_DIR);
  // Exit code 1 is what a missing font gives, as the second half shows, so the check is that the
  // program got past loading and not which other code it ends with.
  EXPECT_NE(withSheet.exitCode, 1) << withSheet.out << withSheet.err;
  EXPECT_EQ(withSheet.out.find("Blast"), std::string::npos) << withSheet.out;

  // An empty folder as the data folder, so the font sheet cannot be found there.
  const testing_support::ScratchFolder folder("no-font");
  const auto without =
      testing_support::runBinary(VXL_BINARY, {"--headless", "--data", folder.path().string()}, folder.path());
  EXPECT_EQ(without.exitCode, 1);
  EXPECT_NE(without.out.find("Blast, file not found!"), std::string::npos) << without.out << without.err;
}

}  // namespace
