// Addresses: the parser's refusals, and how a small volume with every kind of entry is addressed,
// including names that occur twice, headings side by side and the closing line.
#include "catalogue/address.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/commands.h"
#include "catalogue/input_limits.h"

namespace {

using catalogue::EntryKind;

// One address and the parts it must split into. For a refused address only the presence of an
// error text is checked, so its remaining fields are fillers. A line of 0 means that the address
// names no line.
struct ParseCase {
  std::string address;
  bool accepted;
  std::string volume;
  std::string name;  // "-" for none
  std::uint16_t occurrence;
  std::uint16_t line = 0;
};

TEST(ParseAddress, SplitsOrRefusesEachForm) {
  const std::vector<ParseCase> cases{
      {"vx4lorva", true, "vx4lorva", "-", 1},
      {"vx4lorva/The%20Lance%20drive", true, "vx4lorva", "The Lance drive", 1},
      {"vx4lorva/The Lance drive", true, "vx4lorva", "The Lance drive", 1},
      {"vx1lorva/The%20Keth~2", true, "vx1lorva", "The Keth", 2},
      {"hist/First/Second", true, "hist", "First/Second", 1},
      {"readme/%C3%A9t%C3%A9", true, "readme", "\xC3\xA9t\xC3\xA9", 1},
      {"readme/50%25", true, "readme", "50%", 1},
      {"readme/a~65535", true, "readme", "a", 65535},
      {"vx1lorva/The%20Ninety-Seven%20Days@65", true, "vx1lorva", "The Ninety-Seven Days", 1, 65},
      {"vx1lorva/The Keth~2@3", true, "vx1lorva", "The Keth", 2, 3},
      {"readme/a@b", true, "readme", "a@b", 1},
      {"readme/a@0", true, "readme", "a@0", 1},
      {"readme/a@1@2", true, "readme", "a@1", 1, 2},
      {"readme/@5", true, "readme", "", 1, 5},
      {"", false, "", "", 0},
      {"/The Keth", false, "", "", 0},
      {"vx4lorva/", true, "vx4lorva", "", 1},
      {"vx4lorva/~2", true, "vx4lorva", "", 2},
      {"vx4lorva/The%2", false, "", "", 0},
      {"vx4lorva/The%", false, "", "", 0},
      {"vx4lorva/The%zz", false, "", "", 0},
      {"vx4%lorva", false, "", "", 0},
      {"vx1lorva/The Keth~1", false, "", "", 0},
      {"vx1lorva/The Keth~0", false, "", "", 0},
      {"vx1lorva/The Keth~02", false, "", "", 0},
      {"vx1lorva/The Keth~", false, "", "", 0},
      {"vx1lorva/The Keth~x", false, "", "", 0},
      {"vx1lorva/The Keth~65536", false, "", "", 0},
      {"vx1lorva/The~2 Keth", false, "", "", 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.address);
    const catalogue::ParsedAddress parsed = catalogue::parseAddress(c.address);
    // Must be an ASSERT: the checks below read parts, which holds no value when an address is
    // refused.
    ASSERT_EQ(parsed.parts.has_value(), c.accepted) << parsed.error;
    if (!c.accepted) {
      EXPECT_FALSE(parsed.error.empty());
      continue;
    }
    EXPECT_EQ(parsed.parts->volume, c.volume);
    // The "-" keeps a missing name apart from an empty one: "vx4lorva" has no name, "vx4lorva/"
    // has the name "".
    EXPECT_EQ(parsed.parts->name.value_or("-"), c.name);
    EXPECT_EQ(parsed.parts->occurrence, c.occurrence);
    EXPECT_EQ(parsed.parts->line, c.line);
  }
}

// Entry 0 a heading, two headings side by side, a hidden entry, a name twice, a name with a
// code page 437 letter, and the closing line.
constexpr std::string_view kVolume =
    "\x9C"
    "Opening\r\n"
    "@First\r\nfirst text\r\n"
    "@Twice\r\none\r\n"
    "\x9C"
    "Part A\r\n"
    "\x9C"
    "Part B\r\n"
    "^Hidden\r\nsealed\r\n\r\n"
    "@Twice\r\ntwo\r\n"
    "@Caf\x82\r\nfood\r\n"
    "\x9C"
    "Part C\r\n"
    "@Last\r\nlast text\r\n"
    "@End\r\n";

// Builds a catalogue whose only volume is kVolume, so volumes()[0] is that volume and its
// addresses begin with "small".
catalogue::Catalogue smallCatalogue() {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(kVolume.data());
  return catalogue::Catalogue({catalogue::readVolume({bytes, kVolume.size()}, "small", "SMALL.TXT", 1, "Small")});
}

// An address or a query past its limit is refused with one line before anything grows with it;
// one at the limit is taken as any other.
TEST(InputLimits, AnAddressOrAQueryPastItsLimitIsRefusedAtOnce) {
  // The prefix "vx1lorva/" is 9 bytes, so the whole address is exactly at the limit and one more
  // letter passes it.
  const std::string longest = "vx1lorva/" + std::string(catalogue::kLongestAddress - 9, 'a');
  EXPECT_TRUE(catalogue::parseAddress(longest).parts.has_value());
  const catalogue::ParsedAddress tooLong = catalogue::parseAddress(longest + "a");
  EXPECT_FALSE(tooLong.parts.has_value());
  EXPECT_EQ(tooLong.error,
            "the address is 589,756 bytes long, longer than any address can be (589,755 bytes: the longest name a "
            "volume can hold, written as escapes)");
  // The catalogue is empty, yet the error is about the length, so the limit is checked ahead of
  // the volume lookup. The message quotes just the first 200 bytes of the address, which keeps it
  // short for an input of any size.
  EXPECT_EQ(catalogue::findAddress(catalogue::Catalogue{}, std::string(1 << 20, '/')).error,
            "the address is 1,048,576 bytes long, longer than any address can be (589,755 bytes: the longest name a "
            "volume can hold, written as escapes): \"" +
                std::string(200, '/') + "\"... (1048576 bytes)");

  const catalogue::Catalogue none;
  std::ostringstream out;
  std::ostringstream err;
  // A query at the limit is really searched for: the result is "nothing found", not a usage error.
  EXPECT_EQ(catalogue::findCommand(none, std::string(catalogue::kLongestQuery, 'a'), out, err),
            catalogue::kNothingFound);
  // Drops whatever the first search wrote, so that the exact comparison below sees the second
  // message alone. The other stream is not cleared, so its check covers both searches.
  err.str("");
  std::string words;
  // 150,000 times the 5 bytes of "word " gives the 750,000 bytes named in the message.
  for (int i = 0; i < 150'000; ++i) words += "word ";
  EXPECT_EQ(catalogue::findCommand(none, words, out, err), catalogue::kUsageError);
  EXPECT_EQ(err.str(), "vxlorva: the query is 750,000 bytes long, longer than the 1,024 a query may be\n");
  EXPECT_EQ(out.str(), "");
}

TEST(Catalogue, ReadsEntriesAsTheIndexListsThem) {
  const catalogue::Catalogue catalogue = smallCatalogue();
  const catalogue::Volume& volume = catalogue.volumes()[0];
  ASSERT_TRUE(volume.readable()) << volume.error;
  // The loop and the checks after it index up to entry 10, so a wrong count has to stop the test
  // here.
  ASSERT_EQ(volume.entries.size(), 11U);
  // Entries are numbered from 0, so the 11 entries end with the closing line as number 10, which
  // equals subjects here. The opening selection is 1 because entry 0 is a heading.
  EXPECT_EQ(volume.subjects, 10);
  EXPECT_EQ(volume.openingSelection, 1);
  // What one entry must read as. Names keep their code page 437 bytes while addresses carry
  // escaped UTF-8: "Caf\x82" becomes "Caf%C3%A9". The second "Twice" gets ~2 and the first no
  // suffix, which agrees with the parser refusing ~1. A blank line before the next entry still
  // counts as text, as "Hidden" shows.
  struct Expected {
    std::string name;
    EntryKind kind;
    std::string address;
    bool openable;
    std::vector<std::string> lines;
  };
  const std::vector<Expected> expected{
      {"Opening", EntryKind::heading, "small/Opening", false, {}},
      {"First", EntryKind::normal, "small/First", true, {"first text"}},
      {"Twice", EntryKind::normal, "small/Twice", true, {"one"}},
      {"Part A", EntryKind::heading, "small/Part%20A", false, {}},
      // The index passes over one heading only: a step down from "Twice" lands on the second.
      {"Part B", EntryKind::heading, "small/Part%20B", false, {}},
      {"Hidden", EntryKind::hidden, "small/Hidden", true, {"sealed", ""}},
      {"Twice", EntryKind::normal, "small/Twice~2", true, {"two"}},
      {"Caf\x82", EntryKind::normal, "small/Caf%C3%A9", true, {"food"}},
      {"Part C", EntryKind::heading, "small/Part%20C", false, {}},
      {"Last", EntryKind::normal, "small/Last", true, {"last text"}},
      {"End", EntryKind::normal, "small/End", false, {}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const catalogue::Entry& entry = volume.entries[i];
    EXPECT_EQ(entry.number, i);
    EXPECT_EQ(entry.name, expected[i].name);
    EXPECT_EQ(entry.kind, expected[i].kind);
    EXPECT_EQ(entry.address, expected[i].address);
    EXPECT_EQ(entry.openable, expected[i].openable);
    EXPECT_EQ(entry.lines, expected[i].lines);
  }
  // Selectable is not the same as openable: "Part B" can hold the selection, although as a heading
  // it has no text to open.
  EXPECT_TRUE(volume.entries[4].selectable);
  EXPECT_TRUE(volume.entries[10].closing);
}

// An entry that cannot be opened leads to the next one that can: "Part A" (3) and "Part B" (4)
// both give "Hidden" (5). After the closing line (10) there is none, so "End" goes back to "Last"
// (9). Each such detour must be noted, and an exact hit must not be.
TEST(FindAddress, LeadsToTheEntryOrTheNearestOpenableOne) {
  const catalogue::Catalogue catalogue = smallCatalogue();
  struct Case {
    std::string address;
    std::string shown;  // the entry shown, "index" for the volume's index, "" for a refusal
    bool noted;
    std::string inError;
  };
  const std::vector<Case> cases{
      {"small", "index", false, ""},
      {"small/First", "First", false, ""},
      {"small/Twice~2", "Twice", false, ""},
      {"small/Caf%C3%A9", "Caf\x82", false, ""},
      {"small/Caf\xC3\xA9", "Caf\x82", false, ""},
      {"small/Opening", "First", true, ""},
      {"small/Part%20A", "Hidden", true, ""},
      {"small/Part%20B", "Hidden", true, ""},
      {"small/End", "Last", true, ""},
      // Case alone: one entry fits and opens with a note; two fit and neither does.
      {"small/first", "First", true, ""},
      {"small/LAST", "Last", true, ""},
      {"small/twice", "", false, "\"Twice\""},
      // A line of the entry.
      {"small/First@1", "First", false, ""},
      {"small/Twice~2@1", "Twice", false, ""},
      {"small/First@2", "", false, "has 1 line, no line 2"},
      {"small/Twice~3", "", false, "Twice~3"},
      {"small/Cafe", "", false, "Caf\xC3\xA9"},
      {"Small/First", "", false, "small"},
      {"nowhere", "", false, "small"},
      {"small/", "", false, "empty"},
      {"small/%4", "", false, "escape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const catalogue::Destination destination = catalogue::findAddress(catalogue, c.address);
    // For a refusal, inError is a piece of text the message must contain, such as the name to try
    // instead.
    if (c.shown.empty()) {
      EXPECT_FALSE(destination.found());
      EXPECT_NE(destination.error.find(c.inError), std::string::npos) << destination.error;
      continue;
    }
    ASSERT_TRUE(destination.found()) << destination.error;
    // A destination can be found and still have no entry: it then stands for the volume's index.
    EXPECT_EQ(destination.entry ? destination.entry->name : "index", c.shown);
    EXPECT_EQ(!destination.note.empty(), c.noted) << destination.note;
  }
  // Both entries are named "Twice", so the name check above cannot tell them apart; the number
  // shows that the second was found.
  EXPECT_EQ(catalogue::findAddress(catalogue, "small/Twice~2").entry->number, 6);
  EXPECT_EQ(catalogue::findAddress(catalogue, "small/Twice~2@1").line, 1);
  EXPECT_NE(catalogue::findAddress(catalogue, "small/first").note.find("differs only in case"), std::string::npos);
}

// The second argument of keyPath is the menu row the selection starts from: from row 3 two steps
// up reach this volume's row 1. "First" is the opening selection, so a second Enter opens it.
// "Last" would take six single steps down (2, 4, 5, 6, 7, 9), and the path uses one PgDn instead.
TEST(KeyPath, TypesTheMenuRowThenTheIndexSteps) {
  const catalogue::Catalogue catalogue = smallCatalogue();
  EXPECT_EQ(catalogue::keyScript(catalogue::keyPath(catalogue::findAddress(catalogue, "small"), 3)), "Up Up Enter");
  EXPECT_EQ(catalogue::keyScript(catalogue::keyPath(catalogue::findAddress(catalogue, "small/First"))), "Enter Enter");
  EXPECT_EQ(catalogue::keyScript(catalogue::keyPath(catalogue::findAddress(catalogue, "small/Last"))),
            "Enter PgDn Enter");
}

// The last argument caps the number of names returned. Matching ignores case, and "Osa", which
// occurs in no name, still finds the similar "Ossa".
TEST(ClosestNames, PutsNamesHoldingTheWordsFirst) {
  const std::vector<std::string> names{"The Lance drive", "Lance Journal", "Ceres Hollow", "Ossa"};
  EXPECT_EQ(catalogue::closestNames("lance", names, 2), (std::vector<std::string>{"The Lance drive", "Lance Journal"}));
  EXPECT_EQ(catalogue::closestNames("Osa", names, 1), (std::vector<std::string>{"Ossa"}));
}

// An empty file, a file of just two entry lines and one of 70,000 bytes, more than a 16-bit count
// can hold, are each refused. A refused volume must also have no entries, so nothing half read is
// left for a caller to use.
TEST(ReadVolume, RefusesWhatTheProgramRefuses) {
  const std::string twoEntries = "@A\r\n@B\r\n";
  const std::string tooLarge(70000, 'a');
  for (const std::string& bytes : {std::string(), twoEntries, tooLarge}) {
    const auto volume = catalogue::readVolume({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "v",
                                              "V.TXT", 1, "V");
    EXPECT_FALSE(volume.readable());
    EXPECT_TRUE(volume.entries.empty());
  }
}

}  // namespace
