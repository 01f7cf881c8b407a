// The subject index as a user meets it: which entries are listed on which rows in which colours,
// where the selection goes for each key, when the window moves and the picture is painted again.
#include <gtest/gtest.h>

#include "viewer_bench.h"

namespace {

using viewer_testing::Bench;
using viewer_testing::BenchOptions;
using viewer_testing::entryName;
using viewer_testing::indexVolume;
using viewer_testing::names;
using viewer_testing::Row;
namespace key = vxlorva::key;

// Moves the selection to `entry` and lets the index draw it once, the sounds and paints on the
// way forgotten.
void select(Bench& bench, std::uint16_t entry) {
  // Bench::select first runs a pass, so the Down step that a new volume makes by itself is over
  // before the selection is overwritten. Setting the selection earlier would let that step move it
  // on by one.
  bench.select(entry);
  // A pass that moves the window leaves the picture without text, so one more pass is needed
  // before rows can be read back.
  bench.pass();
  bench.takeSounds();
  bench.takeRepaints();
}

struct FirstPassCase {
  const char* name;
  std::string volume;
  std::uint16_t selected;
};

// No key is typed: the bench opens the volume with entry 0 selected, and the first index pass
// steps down by itself, sound included. A heading at entry 1 is passed over to entry 2. With three
// entry lines entry 1 is the last that can be selected, so the step onto that heading is undone
// and entry 0 stays.
TEST(SubjectIndex, FirstPassMakesOneDownStep) {
  const FirstPassCase cases[] = {
      {"entry 1 normal", indexVolume(30), 1},
      {"entry 1 a heading", indexVolume(30, {1}), 2},
      {"entry 1 a heading in three entry lines", indexVolume(3, {1}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(c.volume, BenchOptions{.sound = true});
    EXPECT_EQ(bench.pass(), -1);
    EXPECT_EQ(vxlorva::choose, c.selected);
    EXPECT_FALSE(vxlorva::Newfile);
    EXPECT_EQ(bench.takeSounds(), "d");
    // The pulse counter starts at 1, and the selected row is drawn in counter + 32 and counter +
    // 31.
    EXPECT_EQ(bench.indexRow(c.selected), (Row{entryName(c.selected), 33, 32}));
  }
}

TEST(SubjectIndex, RowsAreListedInTheirKindsColours) {
  // Entry 3 hidden, entry 4 a heading; the selection starts on entry 1.
  Bench bench(indexVolume(8, {4}, {3}));
  bench.pass();
  EXPECT_EQ(bench.indexTexts(), names(0, 7));
  EXPECT_EQ(bench.indexRow(0), (Row{"E00", 241, 240}));
  EXPECT_EQ(bench.indexRow(1), (Row{"E01", 33, 32}));
  EXPECT_EQ(bench.indexRow(3), (Row{"E03", 100, 99}));
  EXPECT_EQ(bench.indexRow(4), (Row{"E04", 179, 178}));
  EXPECT_EQ(bench.indexRow(7), (Row{"E07", 241, 240}));  // the closing entry line, last

  // A hidden entry, once selected, pulses like any other.
  bench.type({key::kDown, key::kDown});
  bench.run();
  // The counter has to be read before the pass, which draws with it and then steps it on. At 4,
  // for example, the row is drawn in 36 and 35.
  const int pulse = vxlorva::cteller;
  bench.pass();
  EXPECT_EQ(vxlorva::choose, 3);
  EXPECT_EQ(bench.indexRow(3),
            (Row{"E03", static_cast<std::uint8_t>(pulse + 32), static_cast<std::uint8_t>(pulse + 31)}));
  EXPECT_EQ(bench.indexRow(1), (Row{"E01", 241, 240}));
}

// An empty sound means that the key is silent, as the jumps of PgUp and PgDn are.
struct StepCase {
  const char* name;
  std::string volume;
  std::uint16_t from;
  std::uint16_t key;
  std::uint16_t to;
  const char* sound;
};

// Thirty entry lines give 29 subjects, as the closing line is not counted, so 28 is the last entry
// a key can reach. Home, End and the PgUp jump may land on a heading, while single steps pass over
// it or are undone. Ten steps count entries landed on: PgDn from 5 with headings at 6 and 12 makes
// 7 to 11 in five steps and 13 to 17 in five more. They still give one sound.
TEST(SubjectIndex, SelectionKeys) {
  const StepCase cases[] = {
      {"Up on entry 0", indexVolume(30), 0, key::kUp, 0, "d"},
      {"Down on the last entry", indexVolume(30), 28, key::kDown, 28, "d"},
      {"Up onto a heading at entry 1 is undone", indexVolume(30, {1}), 2, key::kUp, 2, "d"},
      {"Down onto a heading just before the closing entry is undone", indexVolume(30, {28}), 27, key::kDown, 27, "d"},
      {"Down over a heading", indexVolume(30, {6}), 5, key::kDown, 7, "d"},
      {"Up over a heading", indexVolume(30, {6}), 7, key::kUp, 5, "d"},
      {"a step passes over one heading only", indexVolume(30, {6, 7}), 5, key::kDown, 7, "d"},
      {"Down onto a hidden entry", indexVolume(30, {}, {6}), 5, key::kDown, 6, "d"},
      {"PgDn over two headings", indexVolume(30, {6, 12}), 5, key::kPgDn, 17, "d"},
      {"PgUp at 10 jumps to entry 1", indexVolume(30), 10, key::kPgUp, 1, ""},
      {"PgUp at 10 onto a heading", indexVolume(30, {1}), 10, key::kPgUp, 1, ""},
      {"PgUp at 11 makes ten steps", indexVolume(30), 11, key::kPgUp, 1, "d"},
      {"PgUp at 15", indexVolume(30), 15, key::kPgUp, 5, "d"},
      {"PgDn at subjects - 10 jumps to the last entry", indexVolume(30), 19, key::kPgDn, 28, ""},
      {"PgDn below subjects - 10 makes ten steps", indexVolume(30), 17, key::kPgDn, 27, "d"},
      // Five entries: the unsigned difference wraps, so ten steps are made, and the last one
      // onto the heading before the closing entry is undone.
      {"PgDn with fewer than ten entries", indexVolume(6, {4}), 1, key::kPgDn, 3, "d"},
      {"Home onto a heading", indexVolume(30, {1}), 7, key::kHome, 1, "d"},
      {"Home on entry 1", indexVolume(30), 1, key::kHome, 1, "d"},
      {"End onto a heading", indexVolume(30, {28}), 7, key::kEnd, 28, "d"},
      {"another key", indexVolume(30), 7, 'a', 7, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(c.volume, BenchOptions{.sound = true});
    select(bench, c.from);
    // Guards the case itself: if the starting entry were not kept, the result below would say
    // nothing about the key.
    ASSERT_EQ(vxlorva::choose, c.from);
    bench.type({c.key});
    EXPECT_EQ(bench.run(), -1);
    EXPECT_EQ(vxlorva::choose, c.to);
    EXPECT_EQ(bench.takeSounds(), c.sound);
    EXPECT_FALSE(vxlorva::slutt);
  }
}

TEST(SubjectIndex, SelectedHeadingShowsNoPulse) {
  Bench bench(indexVolume(30, {1}));
  select(bench, 7);
  // Home is used because it lands on a heading, where a step from entry 2 would be undone.
  bench.type({key::kHome});
  bench.run();
  for (int pass = 0; pass < 3; ++pass) {
    bench.pass();
    EXPECT_EQ(bench.indexRow(1), (Row{"E01", 179, 178}));
    // The pulse counter runs from 1 to 12, so 33 to 44 are all its main colours. No row may show
    // one, or the pulse would have been drawn on a wrong row. Empty rows read as 0.
    for (int r = 0; r < 23; ++r) EXPECT_FALSE(bench.indexRow(r).main >= 33 && bench.indexRow(r).main <= 44) << r;
  }
}

TEST(SubjectIndex, WindowKeepsARowAboveAndBelowTheSelection) {
  Bench bench(indexVolume(40));
  select(bench, 21);
  EXPECT_EQ(bench.indexTexts(), names(0, 22));

  // Entry 21 is on row 21 of rows 0 to 22, with one row below it. Entry 22 would be on the last
  // row, so the window moves down by one and the entry is drawn on row 21 again.
  bench.type({key::kDown});
  bench.run();
  EXPECT_EQ(bench.takeRepaints(), 1);
  EXPECT_TRUE(bench.clean());  // the pass that moved the window leaves a clean picture
  bench.pass();
  EXPECT_EQ(bench.indexTexts(), names(1, 23));
  EXPECT_EQ(bench.indexRow(21).text, "E22");

  // Up to the window's first row moves it up by one.
  select(bench, 3);
  EXPECT_EQ(vxlorva::x, 1);
  // The window starts at entry 1. The first Up selects entry 2 on row 1 and moves nothing; the
  // second reaches entry 1 on row 0, which moves the window, hence a single repaint.
  bench.type({key::kUp, key::kUp});
  bench.run();
  EXPECT_EQ(vxlorva::choose, 1);
  EXPECT_EQ(vxlorva::x, 0);
  EXPECT_EQ(bench.takeRepaints(), 1);

  // Entry 0 selected: the window starts above it and shows 22 rows.
  bench.type({key::kUp});
  bench.run();
  bench.pass();
  EXPECT_EQ(vxlorva::x, -1);
  // One of the window's 23 places lies before entry 0 and has nothing to list, which leaves
  // entries 0 to 21. They are still drawn from the top row.
  EXPECT_EQ(bench.indexTexts(), names(0, 21));
  EXPECT_EQ(bench.indexRow(0).text, "E00");
}

TEST(SubjectIndex, EndAndHomeInAHundredEntries) {
  Bench bench(indexVolume(100));
  bench.pass();
  bench.takeRepaints();
  // However far the jump, the window moves once and the picture is painted once. Entry 98 ends up
  // with only the closing line, 99, below it.
  bench.type({key::kEnd});
  bench.run();
  EXPECT_EQ(vxlorva::choose, 98);
  EXPECT_EQ(bench.takeRepaints(), 1);
  bench.pass();
  EXPECT_EQ(bench.indexTexts(), names(77, 99));  // the closing entry line last

  bench.type({key::kHome});
  bench.run();
  EXPECT_EQ(bench.takeRepaints(), 1);
  const int pulse = vxlorva::cteller;
  bench.pass();
  EXPECT_EQ(bench.indexTexts(), names(0, 22));
  EXPECT_EQ(bench.indexRow(1),
            (Row{"E01", static_cast<std::uint8_t>(pulse + 32), static_cast<std::uint8_t>(pulse + 31)}));
}

TEST(SubjectIndex, AShortVolumeListsEveryEntryLine) {
  Bench bench(indexVolume(5));
  // Five entry lines make entry 3 the last that can be selected, so End reaches it and both Downs
  // leave it there.
  bench.type({key::kEnd, key::kDown, key::kDown});
  bench.run();
  bench.pass();
  EXPECT_EQ(vxlorva::choose, 3);
  EXPECT_EQ(bench.indexTexts(), names(0, 4));
  // The bench starts recording after the title picture is loaded, so that first paint is not
  // counted. All five lines fit, so the window never moves.
  EXPECT_EQ(bench.takeRepaints(), 0);
}

TEST(SubjectIndex, EntryNameEndsAtItsCrOrLineFeedAndIsCutAt75) {
  const std::string longName(80, 'i');
  // The second string holds a bare line feed, so Alpha ends at that and Beta at a CR. A narrow
  // letter is needed for the long name: 75 of them must fit between column 5 and the right edge to
  // be read back whole.
  Bench bench(viewer_testing::crlf({"@" + longName, "@Alpha\n@Beta", "@Gamma", "@END"}));
  bench.pass();
  EXPECT_EQ(bench.indexTexts(), (std::vector<std::string>{std::string(75, 'i'), "Alpha", "Beta", "Gamma", "END"}));
  EXPECT_EQ(vxlorva::subjects, 4);
}

TEST(SubjectIndex, SelectionPulsesThroughTwelveColoursAndBack) {
  Bench bench(indexVolume(30));
  std::vector<int> mains;
  // Twelve passes go up from 33 to 44 and eleven come back, as 44 is shown once. The first of them
  // also makes the step onto entry 1, so row 1 is the selected one from the start.
  for (int pass = 0; pass < 23; ++pass) {
    bench.pass();
    mains.push_back(bench.indexRow(1).main);
  }
  const std::vector<int> expected{33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                                  43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33};
  EXPECT_EQ(mains, expected);
  EXPECT_EQ(bench.indexRow(1).second, 32);
  EXPECT_EQ(bench.takeRepaints(), 0);  // the pulse recolours rows in place
}

TEST(SubjectIndex, PassWaitsTwentyMillisecondsAndReadsAtMostOneKey) {
  Bench bench(indexVolume(30));
  bench.pass();
  EXPECT_EQ(bench.host.delays, 1u);
  EXPECT_EQ(bench.host.delayedMilliseconds, 20u);
  EXPECT_EQ(bench.host.keyReads, 0u);

  // The keys go straight into the keyboard buffer, each as a zero byte and the key code less 256.
  // The host's queue would hand them over one at a time, and a pass that read more than one would
  // go unnoticed.
  for (int i = 0; i < 3; ++i) bench.pc.keyboard.type({0, static_cast<std::uint8_t>(key::kDown - 256)});
  bench.pass();
  EXPECT_EQ(vxlorva::choose, 2);
  EXPECT_EQ(bench.pc.keyboard.buffered(), 2u);
  bench.pass();
  bench.pass();
  EXPECT_EQ(vxlorva::choose, 4);
}

TEST(SubjectIndex, EscLeavesTheVolume) {
  Bench bench(indexVolume(30), BenchOptions{.sound = true});
  bench.pass();
  // Drops the step sound of the first pass, so that only the sound of Esc is left to check.
  bench.takeSounds();
  bench.type({key::kEsc});
  bench.run();
  EXPECT_TRUE(vxlorva::slutt);
  EXPECT_EQ(vxlorva::tast, key::kEsc);
  EXPECT_EQ(bench.takeSounds(), "L");
}

TEST(SubjectIndex, CycleSwingsFromOneToTwelveAndBackUnlessTheHostHoldsIt) {
  Bench bench(indexVolume(30));
  vxlorva::cteller = 1;
  vxlorva::oppned = true;
  std::vector<int> counts;
  for (int i = 0; i < 22; ++i) {
    vxlorva::Cycle();
    counts.push_back(vxlorva::cteller);
  }
  EXPECT_EQ(counts, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  // Back at 1 the direction has already turned to rising, so the next call would count up again.
  EXPECT_TRUE(vxlorva::oppned);

  // Held, the selection keeps the colour it has: the index passes draw it the same each time.
  bench.host.pulseHeld = true;
  vxlorva::Cycle();
  // This is the first index pass here, so it also steps to entry 1. The window is still at its
  // start, which is why the entry number can serve as the row number below.
  bench.pass();
  const Row held = bench.indexRow(vxlorva::choose);
  for (int i = 0; i < 5; ++i) {
    vxlorva::Cycle();
    bench.pass();
  }
  EXPECT_EQ(vxlorva::cteller, 1);
  EXPECT_EQ(bench.indexRow(vxlorva::choose), held);
  EXPECT_EQ(held, (Row{entryName(vxlorva::choose), 33, 32}));
}

}  // namespace
