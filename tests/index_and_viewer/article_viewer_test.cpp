// The article viewer as a user meets it: the title and the page drawn after each key, the sound
// each key makes, the entry steps, and the glyph-by-glyph body lines.
#include <gtest/gtest.h>

#include "viewer_bench.h"

namespace {

using viewer_testing::Bench;
using viewer_testing::BenchOptions;
using viewer_testing::crlf;
using viewer_testing::kHeading;
using viewer_testing::Row;
using viewer_testing::Screen;
namespace key = vxlorva::key;

// Lines "T01" to "T30" and the like.
std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> lines;
  for (int k = from; k <= to; ++k) lines.push_back(prefix + (k < 10 ? "0" : "") + std::to_string(k));
  return lines;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Entry 0 on line 0; entry 1 of 30 body lines; 2 of 21; 3 with none; 4 hidden; 5 and 6 headings;
// 7 of 40; 8 the last that can be opened; 9 the closing entry line.
std::string viewerVolume() {
  return crlf(concat({{"@Opening"}, numbered("O", 1, 3),
                      {"@Thirty"}, numbered("T", 1, 30),
                      {"@Twentyone"}, numbered("S", 1, 21),
                      {"@Bare"},
                      {"^Secret"}, numbered("H", 1, 2),
                      {kHeading + "Part two", kHeading + "Chapter"},
                      {"@Beyond"}, numbered("B", 1, 40),
                      {"@Last"}, numbered("Z", 1, 3),
                      {"@END"}}));
}

// Opens `entry` from the index with Enter and presses `keys` in the viewer. The screens seen:
// [0] after Enter, [i] after the i-th key (the last one at the Ctrl-Break that ends the run,
// unless the keys leave the viewer).
std::vector<Screen> view(Bench& bench, std::uint16_t entry, std::initializer_list<std::uint16_t> keys) {
  bench.run();
  vxlorva::choose = entry;
  bench.type({'z'});
  bench.run();
  bench.takeSounds();
  bench.takeRepaints();
  bench.watchKeyWaits();
  bench.type({key::kEnter});
  bench.type(keys);
  bench.run();
  return bench.screens;
}

void expectScreen(const Screen& seen, const std::string& title, const std::vector<std::string>& page,
                  int repaints, const std::string& sounds) {
  EXPECT_EQ(seen.title, title);
  EXPECT_EQ(seen.page, page);
  EXPECT_EQ(seen.repaints, repaints);
  EXPECT_EQ(seen.sounds, sounds);
}

TEST(ArticleViewer, EnterOpensTheSelectedEntry) {
  Bench bench(viewerVolume(), BenchOptions{.sound = true});
  const auto screens = view(bench, 1, {});
  ASSERT_EQ(screens.size(), 1u);
  expectScreen(screens[0], "THIRTY", numbered("T", 1, 22), 1, "L");
  EXPECT_EQ(bench.titleRow().main, 91);
  EXPECT_EQ(bench.titleRow().second, 90);
  EXPECT_EQ(bench.rowAt(15), (Row{"T01", 241, 240}));
}

TEST(ArticleViewer, ScrollingThirtyLines) {
  {
    Bench bench(viewerVolume(), BenchOptions{.sound = true});
    const auto screens = view(bench, 1, {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                                         key::kDown, key::kDown, key::kDown});
    ASSERT_EQ(screens.size(), 10u);
    expectScreen(screens[1], "THIRTY", numbered("T", 2, 23), 1, "d");
    expectScreen(screens[8], "THIRTY", numbered("T", 9, 30), 1, "d");
    expectScreen(screens[9], "THIRTY", numbered("T", 9, 30), 0, "");  // the ninth does nothing
  }
  {
    Bench bench(viewerVolume(), BenchOptions{.sound = true});
    const auto screens = view(bench, 1, {key::kPgDn, key::kPgDn, key::kUp, key::kHome, key::kEnd, key::kEnd});
    ASSERT_EQ(screens.size(), 7u);
    expectScreen(screens[1], "THIRTY", numbered("T", 9, 30), 1, "d");  // stopped at the end
    expectScreen(screens[2], "THIRTY", numbered("T", 9, 30), 0, "");
    expectScreen(screens[3], "THIRTY", numbered("T", 8, 29), 1, "d");
    expectScreen(screens[4], "THIRTY", numbered("T", 1, 22), 1, "d");
    expectScreen(screens[5], "THIRTY", numbered("T", 9, 30), 1, "d");
    expectScreen(screens[6], "THIRTY", numbered("T", 9, 30), 1, "d");  // End always acts
  }
}

TEST(ArticleViewer, PgUpIsHeardOnlyWhenItStopsAtTheTop) {
  Bench bench(viewerVolume(), BenchOptions{.sound = true});
  const auto screens = view(bench, 7, {key::kPgDn, key::kDown, key::kDown, key::kDown, key::kDown, key::kPgUp,
                                       key::kPgUp, key::kPgUp, key::kUp});
  ASSERT_EQ(screens.size(), 10u);
  expectScreen(screens[1], "BEYOND", numbered("B", 11, 32), 1, "d");
  expectScreen(screens[5], "BEYOND", numbered("B", 15, 36), 1, "d");
  expectScreen(screens[6], "BEYOND", numbered("B", 5, 26), 1, "");
  expectScreen(screens[7], "BEYOND", numbered("B", 1, 22), 1, "d");
  expectScreen(screens[8], "BEYOND", numbered("B", 1, 22), 0, "");
  expectScreen(screens[9], "BEYOND", numbered("B", 1, 22), 0, "");
}

TEST(ArticleViewer, ShortAndEmptyEntriesDoNotScroll) {
  {
    Bench bench(viewerVolume(), BenchOptions{.sound = true});
    const auto screens = view(bench, 2, {key::kEnd, key::kHome, key::kDown, key::kPgDn, key::kUp, key::kPgUp});
    ASSERT_EQ(screens.size(), 7u);
    expectScreen(screens[1], "TWENTYONE", numbered("S", 1, 21), 1, "d");
    expectScreen(screens[2], "TWENTYONE", numbered("S", 1, 21), 1, "d");
    for (int i = 3; i <= 6; ++i) expectScreen(screens[i], "TWENTYONE", numbered("S", 1, 21), 0, "");
  }
  {
    Bench bench(viewerVolume(), BenchOptions{.sound = true});
    const auto screens = view(bench, 3, {key::kDown, key::kPgDn, key::kUp, key::kPgUp, key::kHome, key::kEnd});
    ASSERT_EQ(screens.size(), 7u);
    expectScreen(screens[0], "BARE", {}, 1, "L");
    for (int i = 1; i <= 4; ++i) expectScreen(screens[i], "BARE", {}, 0, "");
    expectScreen(screens[5], "BARE", {}, 1, "d");
    expectScreen(screens[6], "BARE", {}, 1, "d");
  }
}

struct StepCase {
  const char* name;
  std::uint16_t from;
  std::uint16_t key;
  std::uint16_t to;
  const char* title;
  int repaints;
  const char* sound;
};

TEST(ArticleViewer, LeftAndRightStepToTheNeighbouringEntries) {
  const StepCase cases[] = {
      {"Right on the last entry fails, heard", 8, key::kRight, 8, "LAST", 1, "d"},
      {"Right from a hidden entry over two headings", 4, key::kRight, 7, "BEYOND", 1, "d"},
      {"Left over two headings onto a hidden entry", 7, key::kLeft, 4, "SECRET", 1, "d"},
      {"Right onto a hidden entry", 3, key::kRight, 4, "SECRET", 1, "d"},
      {"Left to entry 0 on line 0 fails, heard", 1, key::kLeft, 1, "THIRTY", 1, "d"},
      {"Left on entry 0 does nothing", 0, key::kLeft, 0, "OPENING", 0, ""},
      {"Right from entry 0", 0, key::kRight, 1, "THIRTY", 1, "d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(viewerVolume(), BenchOptions{.sound = true});
    const auto screens = view(bench, c.from, {c.key});
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(vxlorva::choose, c.to);
    EXPECT_EQ(screens[1].title, c.title);
    EXPECT_EQ(screens[1].repaints, c.repaints);
    EXPECT_EQ(screens[1].sounds, c.sound);
  }
}

TEST(ArticleViewer, LeftOpensEntryZeroBelowTheFirstTwoLines) {
  Bench bench(crlf({"Preface", "", "@Zero", "z1", "@One", "o1", "@END"}));
  const auto screens = view(bench, 1, {key::kLeft, key::kLeft});
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[1].title, "ZERO");
  EXPECT_EQ(screens[1].page, (std::vector<std::string>{"z1"}));
  EXPECT_EQ(screens[2].repaints, 0);  // Left on entry 0 does nothing
  EXPECT_EQ(vxlorva::choose, 0);
}

TEST(ArticleViewer, EscReturnsToTheIndexOnTheEntryShownLast) {
  std::vector<std::string> lines;
  for (int k = 0; k < 40; ++k) lines.push_back("@" + viewer_testing::entryName(k));
  const auto body = numbered("P", 1, 30);
  lines.insert(lines.begin() + 31, body.begin(), body.end());
  Bench bench(crlf(lines), BenchOptions{.sound = true});
  const auto screens = view(bench, 29, {key::kRight, key::kDown, key::kEsc});
  ASSERT_EQ(screens.size(), 3u);
  expectScreen(screens[1], "E30", numbered("P", 1, 22), 1, "d");
  expectScreen(screens[2], "E30", numbered("P", 2, 23), 1, "d");
  EXPECT_EQ(vxlorva::tast, 0);
  EXPECT_EQ(vxlorva::choose, 30);
  EXPECT_EQ(bench.takeSounds(), "L");
  EXPECT_TRUE(bench.clean());
  // The window follows the selection: entry 30 is no longer its last row but one.
  EXPECT_EQ(bench.takeRepaints(), 2);  // the viewer's on Esc, the window's
  const int pulse = vxlorva::cteller;
  bench.pass();
  EXPECT_EQ(vxlorva::x, 9);
  EXPECT_EQ(bench.indexRow(21), (Row{"E30", static_cast<std::uint8_t>(pulse + 32), static_cast<std::uint8_t>(pulse + 31)}));
  EXPECT_EQ(bench.indexRow(22).text, "E31");
}

TEST(ArticleViewer, TitleIsTheFirstFiftyBytesInCapitals) {
  // 60 bytes: small letters, digits, punctuation and one byte from 128, which has no glyph of
  // its own and so takes no room.
  const std::string name = std::string("ab1.,:-z") + "\xE9" + "cd2!?" + std::string(46, 'q');
  ASSERT_EQ(name.size(), 60u);
  Bench bench(crlf({"@" + name, "x", "@" + name, "y", "@END"}));
  view(bench, 1, {});
  EXPECT_EQ(bench.title(), "AB1.,:-ZCD2!?" + std::string(36, 'Q'));
}

TEST(ArticleViewer, BodyLinesAreDrawnGlyphByGlyph) {
  const std::string wide(60, 'W');
  Bench bench(crlf({"@Glyphs", "a^b", "b\t", "first\nsecond", wide, "@Next", "@END"}));
  view(bench, 0, {});
  const int row0 = 15 + viewer_testing::kCodeRow;
  // A circumflex draws nothing and moves the pen one pixel left.
  EXPECT_EQ(bench.pixel(5, row0), 'a');
  EXPECT_EQ(bench.pixel(9, row0), 'b');
  EXPECT_EQ(bench.pixel(10, row0), viewer_testing::kBackground);
  // A tab draws the sheet's column 0 (the capital A's left column) where the pen stands.
  EXPECT_EQ(bench.pixel(5, row0 + 8), 'b');
  EXPECT_EQ(bench.pixel(10, row0 + 8), 'A');
  // A line ends at its line feed when no CR comes first.
  EXPECT_EQ(bench.rowAt(31).text, "first");
  EXPECT_EQ(bench.rowAt(39).text, "second");
  // Past column 319 a line goes on along the following pixel rows, from the left edge: the 54th
  // glyph starts at column 323, that is column 3 one pixel row down, and the glyphs after it
  // cover the start of the line's own lowest row.
  const int wideTop = 47;
  EXPECT_EQ(bench.textAt(5 + 6 * 8, wideTop), std::string(45, 'W'));
  EXPECT_EQ(bench.pixel(3, wideTop + 1), 241);
  EXPECT_EQ(bench.pixel(3, wideTop + 8), 'W');
  EXPECT_EQ(bench.pixel(9, wideTop + 8), 'W');
}

}  // namespace
