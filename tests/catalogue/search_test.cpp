// Search: how words are folded and matched, how hits are ranked and marked, and what --find says.
#include "catalogue/search.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "catalogue/commands.h"

namespace {

// Checks folding and ranking on one small volume held in memory, so each expected hit can be
// worked out from the text. smallCatalogue reads the bytes, a SearchIndex is built over the
// result, and find gives hits that namesOf reduces to names in rank order. Those hits point at
// entries of the catalogue, so each test keeps it in a local that outlives the index and the hits.
catalogue::Catalogue smallCatalogue() {
  // In code page 437 \x82 is é and \xE1 is ß. The literal breaks after \xE1 because the following
  // e would be read as another hex digit. Being static, the bytes stay valid after the return.
  static const std::string bytes =
      "\x9C"
      "Food\r\n"
      "@Caf\x82 Ossa\r\nThe caf\x82 by the dock.\r\nStra\xE1"
      "e and ca-fe.\r\n"
      "@Dock\r\nA dock; the dock is far from the cafe.\r\n"
      "^Sealed\r\nCafe ossa, word for word.\r\n"
      "@End\r\n";
  return catalogue::Catalogue({catalogue::readVolume(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "small", "SMALL.TXT", 1, "Small")});
}

std::vector<std::string> namesOf(const std::vector<catalogue::SearchHit>& hits) {
  std::vector<std::string> names;
  for (const auto& hit : hits) names.push_back(catalogue::utf8Of(hit.entry->name));
  return names;
}

TEST(QueryWords, FoldsCaseAndTheAccentsOfCodePage437) {
  // Two spaces in a row give no empty word, and ß becomes two letters.
  EXPECT_EQ(catalogue::queryWords("Café  ÉTÉ straße"), (std::vector<std::string>{"cafe", "ete", "strasse"}));
  // Hyphen and apostrophe both split words, and the second "the" is dropped as a duplicate.
  EXPECT_EQ(catalogue::queryWords("the-Lance's the"), (std::vector<std::string>{"the", "lance", "s"}));
  EXPECT_TRUE(catalogue::queryWords("").empty());
  EXPECT_TRUE(catalogue::queryWords(" !? \xFF\xFE").empty());
}

TEST(SearchIndex, FindsWholeWordsAndRanksNamesFirst) {
  const catalogue::Catalogue volumes = smallCatalogue();
  const catalogue::SearchIndex index(volumes);
  struct Case {
    std::string query;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases{
      // The name first, then more occurrences; headings and the closing line are never hits.
      {"cafe", {"Caf\xC3\xA9 Ossa", "Dock", "Sealed"}},
      {"CAFÉ", {"Caf\xC3\xA9 Ossa", "Dock", "Sealed"}},
      {"dock", {"Dock", "Caf\xC3\xA9 Ossa"}},
      {"ossa cafe", {"Caf\xC3\xA9 Ossa", "Sealed"}},
      {"strasse", {"Caf\xC3\xA9 Ossa"}},
      {"caf", {}},
      {"food", {}},
      {"end", {}},
      {"dock sealed", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(namesOf(index.find(c.query)), c.names);
  }
  // The same "caf" that found nothing as a whole word now matches as the start of cafe.
  EXPECT_EQ(namesOf(index.find("caf", true)), (std::vector<std::string>{"Caf\xC3\xA9 Ossa", "Dock", "Sealed"}));
}

TEST(SearchIndex, MarksTheWordsInTheFirstLineThatHoldsThem) {
  const catalogue::Catalogue volumes = smallCatalogue();
  const catalogue::SearchIndex index(volumes);
  const auto hits = index.find("dock cafe");
  ASSERT_EQ(hits.size(), 2U);
  // Dock comes first on occurrences: one in its name and three in its text, against one and two
  // for the other entry.
  EXPECT_EQ(catalogue::findLine(hits[0]), "small/Dock\tDock\tA [dock]; the [dock] is far from the [cafe].");
  // The address percent-encodes the UTF-8 bytes of é and the space, while the name and the marked
  // text keep their own spelling.
  EXPECT_EQ(catalogue::findLine(hits[1]), "small/Caf%C3%A9%20Ossa\tCaf\xC3\xA9 Ossa\tThe [caf\xC3\xA9] by the [dock].");
  EXPECT_TRUE(index.find("cafe ossa")[0].inName);
}

TEST(FindCommand, ExitsWithWhatItFound) {
  const catalogue::Catalogue volumes = smallCatalogue();
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(catalogue::findCommand(volumes, "sealed", out, err), 0);
  // The word stands only in the name, so the text line comes without brackets.
  EXPECT_EQ(out.str(), "small/Sealed\tSealed\tCafe ossa, word for word.\n");
  EXPECT_EQ(catalogue::findCommand(volumes, "nowhere", out, err), 1);
  EXPECT_EQ(catalogue::findCommand(volumes, "--", out, err), 2);
  // err gathers both failures, and comparing it whole also proves that the successful search wrote
  // nothing there.
  EXPECT_EQ(err.str(),
            "vxlorva: no entry holds all of \"nowhere\"\nvxlorva: --find wants at least one word (letters or digits): "
            "\"--\"\n");
}

}  // namespace
