// The search panel over the real volumes: the hits as one types are the search's, best first;
// the choice moves over hits (and past the first ones made) but never onto a heading; Enter opens
// the chosen entry and Esc closes; with nothing typed the lists show.
#include "host/session/search_panel.h"

#include <gtest/gtest.h>

#include "formats/key_table.h"
#include "host/session/reader_session.h"

namespace {

using Outcome = host::SearchPanel::Outcome;

// The volumes and the index are made once and shared by the tests of this suite, while each test
// gets a new, closed panel. A test must therefore leave the shared two as it found them.
class SearchPanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    volumes = new catalogue::Catalogue(catalogue::Catalogue::read(VXL_RUN_DIR));
    index = new catalogue::SearchIndex(*volumes);
  }
  // The index was made from the volumes, so it is deleted before them.
  static void TearDownTestSuite() {
    delete index;
    delete volumes;
  }
  // The name must be one that namedKey knows, since its result is dereferenced without a check.
  static platform::KeyStroke key(std::string_view name) { return *host::namedKey(name); }
  // Sends one keystroke per byte with a zero second field, so the text should be plain ASCII. Only
  // the last key's outcome is returned; an empty text gives unchanged.
  Outcome type(std::string_view text) {
    Outcome last = Outcome::unchanged;
    for (const char c : text) last = panel.key(platform::KeyStroke{static_cast<std::uint8_t>(c), 0});
    return last;
  }

  static catalogue::Catalogue* volumes;
  static catalogue::SearchIndex* index;
  host::SearchPanel panel;
};
catalogue::Catalogue* SearchPanelTest::volumes = nullptr;
catalogue::SearchIndex* SearchPanelTest::index = nullptr;

TEST_F(SearchPanelTest, ShowsTheSearchsHitsAsOneTypesAndOpensTheChosenOne) {
  panel.open(*volumes, *index, {}, {});
  EXPECT_EQ(type("lance dr"), Outcome::changed);
  // The same search is made directly, with the last word taken as a prefix because it may be half
  // typed: "dr" can match "drive". The panel must give the same addresses in the same order.
  const catalogue::SearchResult found = index->search("lance dr", {.lastWordPrefix = true, .most = 100});
  const auto& hits = found.hits;
  const std::size_t total = found.total;
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(panel.total(), total);
  ASSERT_EQ(panel.rows().size(), hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(panel.rows()[i].address, hits[i].address);
  EXPECT_EQ(panel.chosen(), 0U);
  // A mark is an offset and a length into the row's detail text, and must not run past its end.
  for (const auto& [offset, length] : panel.rows()[0].marks) {
    EXPECT_LE(offset + length, panel.rows()[0].detail.size());
  }

  EXPECT_EQ(panel.key(key("Up")), Outcome::unchanged);  // already the first
  // With a single hit Down has nowhere to go, so the step is skipped and Enter below is expected
  // to open hit 0 instead of hit 1.
  if (hits.size() > 1) {
    EXPECT_EQ(panel.key(key("Down")), Outcome::changed);
    EXPECT_EQ(panel.chosen(), 1U);
  }
  // Opening leaves the choice and the query in place, so the caller can still read chosenRow()
  // afterwards, and the panel goes on taking keys.
  EXPECT_EQ(panel.key(key("Enter")), Outcome::opening);
  EXPECT_EQ(panel.chosenRow()->address, hits[hits.size() > 1 ? 1 : 0].address);
  EXPECT_EQ(panel.queryUtf8(), "lance dr");

  EXPECT_EQ(panel.key(key("Backspace")), Outcome::changed);
  EXPECT_EQ(panel.query(), "lance d");
  EXPECT_EQ(panel.key(key("Esc")), Outcome::closed);
  EXPECT_FALSE(panel.isOpen());
}

TEST_F(SearchPanelTest, MakesMoreHitsWhenTheChoiceGoesPastThoseMadeAndSaysWhenThereAreNone) {
  panel.open(*volumes, *index, {}, {});
  type("the");
  // The rest of the test needs more matches than are made at first; otherwise End would have
  // nothing to add.
  ASSERT_GT(panel.total(), host::SearchPanel::kHitsAtOnce);
  EXPECT_EQ(panel.rows().size(), host::SearchPanel::kHitsAtOnce);
  // End goes to the last of all the matches, not the last row made so far, so the remaining rows
  // must be made first. The choice counts from 0, hence total() - 1.
  panel.key(key("End"));
  EXPECT_EQ(panel.rows().size(), panel.total());
  EXPECT_EQ(panel.chosen(), panel.total() - 1);
  EXPECT_EQ(panel.status(), std::to_string(panel.total()) + " entries");

  // This adds to what is already typed, so the query is now "thezzqx", a single word that no entry
  // holds.
  type("zzqx");
  EXPECT_TRUE(panel.rows().empty());
  EXPECT_EQ(panel.chosenRow(), nullptr);
  EXPECT_EQ(panel.key(key("Enter")), Outcome::unchanged);
  EXPECT_EQ(panel.status(), "no entry holds all of these words");
}

TEST_F(SearchPanelTest, WithNothingTypedShowsTheReadingListAndTheEntriesReadLast) {
  // The two addresses come from different volumes, so a row can be matched to its list by address
  // alone.
  const std::string kept = volumes->volumes()[0].entries[3].address;
  const std::string read = volumes->volumes()[1].entries[2].address;
  panel.open(*volumes, *index, {kept, "vx9lorva/Gone"}, {read});
  const auto& rows = panel.rows();
  // Two headings, two kept addresses and one entry read last make five rows. The kept address that
  // no volume holds still gets a row, with a detail saying so.
  ASSERT_EQ(rows.size(), 5U);
  EXPECT_EQ(rows[0].kind, host::SearchPanel::Row::Kind::heading);
  EXPECT_EQ(rows[1].address, kept);
  EXPECT_TRUE(rows[1].kept);
  EXPECT_EQ(rows[2].detail, "not in these volumes");
  EXPECT_EQ(rows[3].kind, host::SearchPanel::Row::Kind::heading);
  EXPECT_EQ(rows[4].address, read);
  // The choice passes over the headings.
  EXPECT_EQ(panel.chosen(), 1U);
  // From row 1 the first Down goes to row 2 and the second skips the heading at row 3, landing on
  // row 4. Home likewise stops at row 1, not at the heading in row 0.
  panel.key(key("Down"));
  panel.key(key("Down"));
  EXPECT_EQ(panel.chosen(), 4U);
  panel.key(key("Home"));
  EXPECT_EQ(panel.chosen(), 1U);
  // Taken off the list while the panel shows it.
  panel.listsChanged({"vx9lorva/Gone"}, {read});
  // One kept row is gone, so five rows become four, and the choice rests on the kept address that
  // remains, not on a heading.
  EXPECT_EQ(panel.rows().size(), 4U);
  EXPECT_EQ(panel.chosenRow()->address, "vx9lorva/Gone");
}

}  // namespace
