// Text output, on a small sheet of known glyphs (not the real art).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "lbm/lbm.h"
#include "lbm_machine.h"
#include "pbm_fixture.h"
#include "platform/services.h"

namespace {

using testing_support::exitCodeOf;

using lbm_fixture::Bytes;

constexpr std::uint8_t kOldColour = 0x55;
constexpr std::uint8_t kPlain = 17;  // no glyph colour code: always drawn as itself

// The capital A's left column holds every glyph colour code and a plain colour, top to bottom; its
// last column is 245 all the way down. The capital B's first column is 241 in its top half and
// transparent below, its second column 240 in its top row.
std::vector<std::uint8_t> knownSheet() {
  std::vector<std::uint8_t> sheet(64000, 0);
  const auto set = [&](int column, int row, std::uint8_t value) {
    sheet[static_cast<std::size_t>(row) * 320 + column] = value;
  };
  const std::array<std::uint8_t, 8> codes{240, 241, 242, 243, 244, 245, 246, kPlain};
  for (int row = 0; row < 8; ++row) {
    set(lbm::fx['A'], lbm::fy['A'] + row, codes[row]);
    set(lbm::fx['A'] + 5, lbm::fy['A'] + row, 245);
    if (row < 4) set(lbm::fx['B'], lbm::fy['B'] + row, 241);
  }
  set(lbm::fx['B'] + 1, lbm::fy['B'], 240);
  return sheet;
}

class Font : public lbm_fixture::LbmMachine {
 public:
  Font() { put("lbm\\FONT.LBM", lbm_fixture::picture(lbm_fixture::screenBody(knownSheet()))); }

  // The sheet loaded, and graphics mode on a screen of the old colour.
  void loadAndShow() {
    lbm::loadfont();
    paintScreen(kOldColour);
  }
  std::array<std::uint8_t, 8> column(int x, int top) const {
    std::array<std::uint8_t, 8> pixels{};
    for (int k = 0; k < 8; ++k) pixels[static_cast<std::size_t>(k)] = pixel(x, top + k);
    return pixels;
  }
};

TEST_F(Font, LoadfontHoldsTheSheetAndReturnsToTextMode) {
  const std::int32_t before = pc().heap.largestFree();
  lbm::loadfont();
  EXPECT_EQ(pc().vga.mode(), 3);
  EXPECT_EQ(pc().heap.largestFree(), before - 64000);
  EXPECT_EQ(pc().vga.dac(), lbm_fixture::rampDac());
  EXPECT_EQ(lbm::text_x, 0);
  EXPECT_EQ(lbm::text_y, 0);
  EXPECT_EQ(lbm::text_c, 255);
  EXPECT_EQ(lbm::text_c2, 0);
  const auto sheet = knownSheet();
  for (std::uint16_t w = 0; w < 64000; ++w) ASSERT_EQ(lbm::fm(w), sheet[w]) << w;
  lbm::closefont();
  EXPECT_EQ(pc().heap.largestFree(), before);
}

TEST_F(Font, GlyphColourCodesFollowTheColourPair) {
  struct Case {
    std::uint16_t c;
    std::uint16_t c2;
    std::array<std::uint8_t, 8> drawn;  // the A's left column, top to bottom
  };
  const Case cases[] = {
      {241, 240, {240, 241, 242, 243, 244, 245, 246, kPlain}},  // the sheet's own colours
      {97, 96, {96, 97, 98, 99, 100, 101, 102, kPlain}},
      {255, 0, {0, 255, 0, 1, 2, 3, 4, kPlain}},               // a mapped 0 is drawn, not transparent
      {0x1FE, 0x1F0, {0xF0, 0xFE, 0xFF, 0, 1, 2, 3, kPlain}},  // only the low 8 bits
  };
  loadAndShow();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c << "/" << c.c2);
    lbm::printxyc("A", 50, 60, c.c, c.c2);
    EXPECT_EQ(column(50, 60), c.drawn);
    EXPECT_EQ(pixel(51, 60), kOldColour);  // sheet value 0 leaves the screen alone
  }
}

TEST_F(Font, NeighboursShareAColumnAndTheLaterGlyphWins) {
  loadAndShow();
  lbm::printxyc("AB", 10, 20, 241, 240);
  EXPECT_EQ(pixel(10, 20), 240);  // A's first column
  EXPECT_EQ(column(15, 20), (std::array<std::uint8_t, 8>{241, 241, 241, 241, 245, 245, 245, 245}));
  EXPECT_EQ(pixel(16, 20), 240);  // B's second column
  EXPECT_EQ(pixel(21, 20), kOldColour);
}

void printAt(std::uint16_t c, std::uint16_t c2) {
  lbm::xyc(40, 16, c, c2);
  lbm::print("ABBA");
}

// A row printed again in place (as the index redraws its rows every pass) leaves the screen and
// the screen's text as one print leaves them, whatever was drawn over its band in between.
TEST_F(Font, ARowPrintedAgainInPlaceLeavesWhatOnePrintLeaves) {
  loadAndShow();
  printAt(200, 201);
  const std::vector<std::uint8_t> once(pc().memory.frameBuffer().begin(), pc().memory.frameBuffer().end());
  const auto text = pc().screenText.runs();
  const std::uint16_t pen = lbm::text_x;
  struct Case {
    const char* what;
    void (*between)(Font&);
  };
  const Case cases[] = {
      {"nothing", [](Font&) {}},
      {"a glyph pixel drawn over", [](Font&) { lbm::Plot(40, 16, 9); }},
      {"the row in other colours", [](Font&) { printAt(100, 99); }},
      {"the screen painted over", [](Font& test) { test.paintScreen(kOldColour); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.between(*this);
    printAt(200, 201);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), pc().memory.frameBuffer().begin()));
    const auto again = pc().screenText.runs();
    ASSERT_EQ(again.size(), text.size());
    EXPECT_EQ(again[0].text, text[0].text);
    EXPECT_EQ(again[0].c, 200);
    EXPECT_EQ(lbm::text_x, pen);
  }
}

TEST_F(Font, PrintxycLeavesTheTextStateAlone) {
  loadAndShow();
  lbm::xyc(100, 50, 3, 4);
  lbm::printxyc("ABBA", 7, 9, 200, 201);
  EXPECT_EQ(lbm::text_x, 100);
  EXPECT_EQ(lbm::text_y, 50);
  EXPECT_EQ(lbm::text_c, 3);
  EXPECT_EQ(lbm::text_c2, 4);
  EXPECT_EQ(pixel(7, 9), 201);
}

TEST_F(Font, PrintWrapsToColumnZeroAndPrintlnToColumnFive) {
  loadAndShow();
  lbm::col(241, 240);
  struct Case {
    std::uint16_t x, y;
    void (*draw)(std::string_view);
    const char* text;
    int drawnX, drawnY;  // where the B's top-left pixel goes, -1 for nowhere
    std::uint16_t afterX, afterY;
  };
  const Case cases[] = {
      {312, 8, lbm::print, "B", 312, 8, 317, 8},  // the last column a glyph may start in
      {313, 8, lbm::print, "B", 0, 16, 5, 16},    // past it the line wraps first
      {313, 192, lbm::print, "B", 0, 0, 5, 0},    // and from the last line to the top
      {40, 184, lbm::println, "B", 40, 184, 5, 192},
      {40, 192, lbm::println, "B", 40, 192, 5, 0},
      {5, 189, lbm::println, "", -1, -1, 5, 0},
      {40, 16, lbm::println, "", -1, -1, 5, 24},    // an empty line only moves on
      {40, 16, lbm::print, "", -1, -1, 40, 16},     // an empty print changes nothing
      {0, 40, lbm::print, "^", -1, -1, 65535, 40},  // the circumflex moves the pen one left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " '" << c.text << "'");
    paintScreen(kOldColour);
    lbm::xy(c.x, c.y);
    c.draw(c.text);
    if (c.drawnX >= 0) {
      EXPECT_EQ(pixel(c.drawnX, c.drawnY), 241);
    } else {
      EXPECT_EQ(std::count(pc().memory.frameBuffer().begin(), pc().memory.frameBuffer().end(), kOldColour), 64000);
    }
    EXPECT_EQ(lbm::text_x, c.afterX);
    EXPECT_EQ(lbm::text_y, c.afterY);
  }
}

TEST_F(Font, AfterACircumflexAtColumnZeroTheNextGlyphStartsANewLine) {
  loadAndShow();
  lbm::xyc(0, 40, 241, 240);
  lbm::print("^B");
  EXPECT_EQ(pixel(0, 48), 241);
  EXPECT_EQ(lbm::text_x, 5);
  EXPECT_EQ(lbm::text_y, 48);
}

TEST_F(Font, CodesWithoutAGlyphDrawTheSheetsFirstColumnAndKeepThePen) {
  loadAndShow();
  lbm::xyc(30, 100, 241, 240);
  for (const char code : {'\t', '~', '\x7F', '\xC8'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<std::uint8_t>(code)));
    paintScreen(kOldColour);
    lbm::print(std::string_view(&code, 1));
    EXPECT_EQ(column(30, 100), (std::array<std::uint8_t, 8>{240, 241, 242, 243, 244, 245, 246, kPlain}));
    EXPECT_EQ(pixel(31, 100), kOldColour);
    EXPECT_EQ(lbm::text_x, 30);
  }
}

TEST_F(Font, WithLittleMemoryThereIsNoSheetAndTextDrawsNothing) {
  struct Case {
    std::uint32_t heap;
    bool held;
    std::uint16_t colour;  // text_c afterwards
  };
  for (const Case c : {Case{63999, false, 0}, Case{64000, true, 255}, Case{65279, true, 255}}) {
    SCOPED_TRACE(c.heap);
    useHeap(c.heap);
    if (!c.held) std::filesystem::remove(folder() / "lbm" / "FONT.LBM");  // not even looked for
    platform::writeByte(platform::FarPtr{platform::kTextSegment, 0}, 0, 'X');
    EXPECT_EQ(exitCodeOf([] { lbm::loadfont(); }), std::nullopt);
    EXPECT_EQ(lbm::fontHeld, c.held);
    EXPECT_EQ(lbm::text_c, c.colour);
    // The mode switches of a load clear the text screen; without one it keeps its text.
    EXPECT_EQ(pc().memory.textScreen()[0], c.held ? ' ' : 'X');
    paintScreen(kOldColour);
    lbm::xyc(10, 10, 241, 240);
    lbm::println("AB^~");
    EXPECT_EQ(std::count(pc().memory.frameBuffer().begin(), pc().memory.frameBuffer().end(), kOldColour), 64000);
    const std::int32_t before = pc().heap.largestFree();
    lbm::closefont();
    EXPECT_EQ(pc().heap.largestFree(), c.held ? before + 64000 : before);
    lbm::closefont();  // nothing left to release
  }
}

TEST_F(Font, AMissingSheetIsTheFatalErrorReport) {
  std::filesystem::remove(folder() / "lbm" / "FONT.LBM");
  EXPECT_EQ(exitCodeOf([] { lbm::startUp(); }), 1);
  EXPECT_EQ(host().console, "Blast, file not found!\n");
}

TEST_F(Font, StartUpLoadsTheSheetThenSeedsTheGeneratorFromTheClock) {
  lbm::startUp();
  EXPECT_TRUE(lbm::fontHeld);
  std::vector<std::uint16_t> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(platform::random(1000));
  platform::randomize();  // the same time of day: the same seed
  for (int i = 0; i < 8; ++i) EXPECT_EQ(platform::random(1000), drawn[static_cast<std::size_t>(i)]);
}

}  // namespace
