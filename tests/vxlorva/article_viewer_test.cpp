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
  return crlf(concat({{"@Opening"},
                      numbered("O", 1, 3),
                      {"@Thirty"},
                      numbered("T", 1, 30),
                      {"@Twentyone"},
                      numbered("S", 1, 21),
                      {"@Bare"},
                      {"^Secret"},
                      numbered("H", 1, 2),
                      {kHeading + "Part two", kHeading + "Chapter"},
                      {"@Beyond"},
                      numbered("B", 1, 40),
                      {"@Last"},
                      numbered("Z", 1, 3),
                      {"@END"}}));
}

// Opens `entry` from the index with Enter and presses `keys` in the viewer. The screens seen:
// [0] after Enter, [i] after the i-th key (the last one at the Ctrl-Break that ends the run,
// unless the keys leave the viewer).
std::vector<Screen> view(Bench& bench, std::uint16_t entry, const std::vector<std::uint16_t>& keys) {
  bench.select(entry);
  bench.takeSounds();
  bench.takeRepaints();
  bench.watchKeyWaits();
  bench.type({key::kEnter});
  for (std::uint16_t k : keys) bench.type({k});
  bench.run();
  return bench.screens;
}

// A key pressed in the viewer and what it shows at the next wait for a key: the title, the page
// rows, how often the picture was painted on the way and the sounds heard ("d" a step, "L" a long
// one).
struct KeyStep {
  std::uint16_t key;
  std::string title;
  std::vector<std::string> page;
  int repaints;
  std::string sounds;
};

// Opens `entry` from the index with the first step's key (Enter) and presses the other steps'
// keys, checking the screen after each; then presses `leaving`, keys that leave the viewer and so
// show no screen of their own there.
void expectSteps(Bench& bench, std::uint16_t entry, const std::vector<KeyStep>& steps,
                 std::initializer_list<std::uint16_t> leaving = {}) {
  ASSERT_FALSE(steps.empty());
  ASSERT_EQ(steps.front().key, key::kEnter);
  std::vector<std::uint16_t> keys;
  for (std::size_t i = 1; i < steps.size(); ++i) keys.push_back(steps[i].key);
  keys.insert(keys.end(), leaving);
  const std::vector<Screen> screens = view(bench, entry, keys);
  // Without keys that leave, the run ends at a Ctrl-Break on the screen after the last step.
  ASSERT_EQ(screens.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i) + ", key " + std::to_string(steps[i].key));
    const Screen& seen = screens[i];
    EXPECT_EQ(seen.title, steps[i].title);
    EXPECT_EQ(seen.page, steps[i].page);
    EXPECT_EQ(seen.repaints, steps[i].repaints);
    EXPECT_EQ(seen.sounds, steps[i].sounds);
  }
}

TEST(ArticleViewer, EnterOpensTheSelectedEntry) {
  Bench bench(viewerVolume(), BenchOptions{.sound = true});
  expectSteps(bench, 1, {{key::kEnter, "THIRTY", numbered("T", 1, 22), 1, "L"}});
  EXPECT_EQ(bench.titleRow().main, 91);
  EXPECT_EQ(bench.titleRow().second, 90);
  EXPECT_EQ(bench.rowAt(15), (Row{"T01", 241, 240}));
}

TEST(ArticleViewer, ScrollingThirtyLines) {
  {
    SCOPED_TRACE("Down one line at a time");
    std::vector<KeyStep> steps{{key::kEnter, "THIRTY", numbered("T", 1, 22), 1, "L"}};
    for (int top = 2; top <= 9; ++top) steps.push_back({key::kDown, "THIRTY", numbered("T", top, top + 21), 1, "d"});
    steps.push_back({key::kDown, "THIRTY", numbered("T", 9, 30), 0, ""});  // the ninth does nothing
    Bench bench(viewerVolume(), BenchOptions{.sound = true});
    expectSteps(bench, 1, steps);
  }
  {
    SCOPED_TRACE("by pages and to the ends");
    Bench bench(viewerVolume(), BenchOptions{.sound = true});
    expectSteps(bench, 1,
                {
                    {key::kEnter, "THIRTY", numbered("T", 1, 22), 1, "L"},
                    {key::kPgDn, "THIRTY", numbered("T", 9, 30), 1, "d"},  // stopped at the end
                    {key::kPgDn, "THIRTY", numbered("T", 9, 30), 0, ""},
                    {key::kUp, "THIRTY", numbered("T", 8, 29), 1, "d"},
                    {key::kHome, "THIRTY", numbered("T", 1, 22), 1, "d"},
                    {key::kEnd, "THIRTY", numbered("T", 9, 30), 1, "d"},
                    {key::kEnd, "THIRTY", numbered("T", 9, 30), 1, "d"},  // End always acts
                });
  }
}

TEST(ArticleViewer, PgUpIsHeardOnlyWhenItStopsAtTheTop) {
  Bench bench(viewerVolume(), BenchOptions{.sound = true});
  expectSteps(bench, 7,
              {
                  {key::kEnter, "BEYOND", numbered("B", 1, 22), 1, "L"},
                  {key::kPgDn, "BEYOND", numbered("B", 11, 32), 1, "d"},
                  {key::kDown, "BEYOND", numbered("B", 12, 33), 1, "d"},
                  {key::kDown, "BEYOND", numbered("B", 13, 34), 1, "d"},
                  {key::kDown, "BEYOND", numbered("B", 14, 35), 1, "d"},
                  {key::kDown, "BEYOND", numbered("B", 15, 36), 1, "d"},
                  {key::kPgUp, "BEYOND", numbered("B", 5, 26), 1, ""},
                  {key::kPgUp, "BEYOND", numbered("B", 1, 22), 1, "d"},
                  {key::kPgUp, "BEYOND", numbered("B", 1, 22), 0, ""},
                  {key::kUp, "BEYOND", numbered("B", 1, 22), 0, ""},
              });
}

TEST(ArticleViewer, ShortAndEmptyEntriesDoNotScroll) {
  {
    SCOPED_TRACE("an entry shorter than the page");
    const auto page = numbered("S", 1, 21);
    Bench bench(viewerVolume(), BenchOptions{.sound = true});
    expectSteps(bench, 2,
                {
                    {key::kEnter, "TWENTYONE", page, 1, "L"},
                    {key::kEnd, "TWENTYONE", page, 1, "d"},
                    {key::kHome, "TWENTYONE", page, 1, "d"},
                    {key::kDown, "TWENTYONE", page, 0, ""},
                    {key::kPgDn, "TWENTYONE", page, 0, ""},
                    {key::kUp, "TWENTYONE", page, 0, ""},
                    {key::kPgUp, "TWENTYONE", page, 0, ""},
                });
  }
  {
    SCOPED_TRACE("an entry without body lines");
    Bench bench(viewerVolume(), BenchOptions{.sound = true});
    expectSteps(bench, 3,
                {
                    {key::kEnter, "BARE", {}, 1, "L"},
                    {key::kDown, "BARE", {}, 0, ""},
                    {key::kPgDn, "BARE", {}, 0, ""},
                    {key::kUp, "BARE", {}, 0, ""},
                    {key::kPgUp, "BARE", {}, 0, ""},
                    {key::kHome, "BARE", {}, 1, "d"},
                    {key::kEnd, "BARE", {}, 1, "d"},
                });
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
    const Screen& afterKey = screens.back();
    EXPECT_EQ(afterKey.title, c.title);
    EXPECT_EQ(afterKey.repaints, c.repaints);
    EXPECT_EQ(afterKey.sounds, c.sound);
  }
}

TEST(ArticleViewer, LeftOpensEntryZeroBelowTheFirstTwoLines) {
  Bench bench(crlf({"Preface", "", "@Zero", "z1", "@One", "o1", "@END"}));
  expectSteps(bench, 1,
              {
                  {key::kEnter, "ONE", {"o1"}, 1, ""},
                  {key::kLeft, "ZERO", {"z1"}, 1, ""},
                  {key::kLeft, "ZERO", {"z1"}, 0, ""},  // Left on entry 0 does nothing
              });
  EXPECT_EQ(vxlorva::choose, 0);
}

TEST(ArticleViewer, EscReturnsToTheIndexOnTheEntryShownLast) {
  std::vector<std::string> lines;
  for (int k = 0; k < 40; ++k) lines.push_back("@" + viewer_testing::entryName(k));
  const auto body = numbered("P", 1, 30);
  lines.insert(lines.begin() + 31, body.begin(), body.end());
  Bench bench(crlf(lines), BenchOptions{.sound = true});
  expectSteps(bench, 29,
              {
                  {key::kEnter, "E29", {}, 1, "L"},
                  {key::kRight, "E30", numbered("P", 1, 22), 1, "d"},
                  {key::kDown, "E30", numbered("P", 2, 23), 1, "d"},
              },
              {key::kEsc});
  EXPECT_EQ(vxlorva::tast, 0);
  EXPECT_EQ(vxlorva::choose, 30);
  EXPECT_EQ(bench.takeSounds(), "L");
  EXPECT_TRUE(bench.clean());
  // The window follows the selection: entry 30 is no longer its last row but one.
  EXPECT_EQ(bench.takeRepaints(), 2);  // the viewer's on Esc, the window's
  const int pulse = vxlorva::cteller;
  bench.pass();
  EXPECT_EQ(vxlorva::x, 9);
  EXPECT_EQ(bench.indexRow(21),
            (Row{"E30", static_cast<std::uint8_t>(pulse + 32), static_cast<std::uint8_t>(pulse + 31)}));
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
