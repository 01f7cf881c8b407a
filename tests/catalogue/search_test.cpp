// Search: how words are folded, stemmed, quoted and suggested, how hits are ranked, marked and
// addressed, and what --find says.
#include "catalogue/search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "catalogue/commands.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace {

using catalogue::MatchKind;

catalogue::Catalogue catalogueOf(const std::string& bytes) {
  return catalogue::Catalogue({catalogue::readVolume(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "small", "SMALL.TXT", 1, "Small")});
}

catalogue::Catalogue accentsCatalogue() {
  static const std::string bytes =
      "\x9C"
      "Food\r\n"
      "@Caf\x82 Ossa\r\nThe caf\x82 by the dock.\r\nStra\xE1"
      "e and ca-fe.\r\n"
      "@Dock\r\nA dock; the dock is far from the cafe.\r\n"
      "^Sealed\r\nCafe ossa, word for word.\r\n"
      "@End\r\n";
  return catalogueOf(bytes);
}

// Plurals and other endings, a phrase broken over two lines, a name one letter from a typo, two
// headings, a hidden entry.
catalogue::Catalogue loreCatalogue() {
  static const std::string bytes =
      "\x9C"
      "The Fleet\r\n"
      "@Ships of the line\r\nThe fleet had nine ships in 2101.\r\nA ship is named for a bird.\r\n"
      "@The hush front\r\nA front of hush moved inward.\r\nThe hush fronts came seven times.\r\n"
      "@Runner signs\r\nRunners painted signs; a runner\r\ncarried the hush\r\nfront news.\r\n"
      "^Sealed orders\r\nHadley sealed the orders.\r\n"
      "\x9C"
      "Harbours\r\n"
      "@Dock\r\nThe dock is far from the ship.\r\n"
      "@End\r\n";
  return catalogueOf(bytes);
}

struct Hit {
  std::string name;
  MatchKind match;
  friend bool operator==(const Hit&, const Hit&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Hit& hit) {
    return out << hit.name << "/" << static_cast<int>(hit.match);
  }
};

std::vector<Hit> hitsOf(const catalogue::SearchResult& result) {
  std::vector<Hit> hits;
  for (const auto& hit : result.hits) hits.push_back({catalogue::utf8Of(hit.entry->name), hit.match});
  return hits;
}

TEST(QueryWords, FoldsCaseAndTheAccentsOfCodePage437) {
  // Two spaces in a row give no empty word, and ß becomes two letters.
  EXPECT_EQ(catalogue::queryWords("Café  ÉTÉ straße"), (std::vector<std::string>{"cafe", "ete", "strasse"}));
  // Hyphen and apostrophe both split words, and the second "the" is dropped as a duplicate.
  EXPECT_EQ(catalogue::queryWords("the-Lance's the"), (std::vector<std::string>{"the", "lance", "s"}));
  EXPECT_TRUE(catalogue::queryWords("").empty());
  EXPECT_TRUE(catalogue::queryWords(" !? \xFF\xFE").empty());
}

TEST(ParseQuery, ReadsWordsPhrasesAndPrefixes) {
  using catalogue::QueryPhrase;
  const auto phrases = [](std::string_view typed, bool lastWordPrefix = false) {
    return catalogue::parseQuery(typed, lastWordPrefix).phrases;
  };
  EXPECT_EQ(phrases("Hush fronts"), (std::vector<QueryPhrase>{{{{"hush"}}, false}, {{{"fronts"}}, false}}));
  EXPECT_EQ(phrases("\"hush front\" ship"),
            (std::vector<QueryPhrase>{{{{"hush"}, {"front"}}, true}, {{{"ship"}}, false}}));
  EXPECT_EQ(phrases("\"hush front"), (std::vector<QueryPhrase>{{{{"hush"}, {"front"}}, true}}));
  EXPECT_EQ(phrases("hammerfal* ship"),
            (std::vector<QueryPhrase>{{{{"hammerfal", true}}, false}, {{{"ship"}}, false}}));
  EXPECT_EQ(phrases("ship ship", true), (std::vector<QueryPhrase>{{{{"ship", true}}, false}}));
  EXPECT_TRUE(phrases("\"\" * \"").empty());
}

TEST(SearchIndex, FindsWordsThenStemsThenSuggestionsAndHeadingsAsSections) {
  const catalogue::Catalogue volumes = loreCatalogue();
  const catalogue::SearchIndex index(volumes);
  struct Case {
    std::string query;
    std::vector<Hit> hits;
  };
  const std::vector<Case> cases{
      // As written first, then by stem: "ships" is one of the forms of "ship".
      {"ship", {{"Ships of the line", MatchKind::exact}, {"Dock", MatchKind::exact}}},
      {"ships", {{"Ships of the line", MatchKind::exact}, {"Dock", MatchKind::stemmed}}},
      {"hush fronts", {{"The hush front", MatchKind::exact}, {"Runner signs", MatchKind::stemmed}}},
      {"runners", {{"Runner signs", MatchKind::exact}}},
      // A phrase: together, in order, as written, across a line break.
      {"\"hush front\"", {{"The hush front", MatchKind::exact}, {"Runner signs", MatchKind::exact}}},
      {"\"front hush\"", {}},
      {"\"hush fronts\"", {{"The hush front", MatchKind::exact}}},
      // A word the volumes do not hold: the nearest they do.
      {"Hadly", {{"Sealed orders", MatchKind::suggested}}},
      {"hadley orderz", {{"Sealed orders", MatchKind::suggested}}},
      {"quasar", {}},
      // A prefix.
      {"runn*", {{"Runner signs", MatchKind::exact}}},
      // Headings are sections; the closing line is never a hit.
      {"fleet", {{"The Fleet", MatchKind::exact}, {"Ships of the line", MatchKind::exact}}},
      {"harbours", {{"Harbours", MatchKind::exact}}},
      {"end", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(hitsOf(index.search(c.query)), c.hits);
  }
  const catalogue::SearchResult suggested = index.search("Hadly");
  ASSERT_EQ(suggested.suggestions.size(), 1U);
  EXPECT_EQ(suggested.suggestions[0].typed, "hadly");
  EXPECT_EQ(suggested.suggestions[0].words, (std::vector<std::string>{"hadley"}));
  EXPECT_TRUE(index.search("fleet").hits[0].section);
  // Hidden entries are marked, and can be left out.
  EXPECT_TRUE(index.search("sealed").hits[0].hidden());
  EXPECT_TRUE(index.search("sealed", {.hidden = false}).hits.empty());
}

TEST(SearchIndex, AddressesTheLineThatHoldsTheMostOfTheWords) {
  const catalogue::Catalogue volumes = loreCatalogue();
  const catalogue::SearchIndex index(volumes);
  const auto lineOf = [&](std::string_view query) {
    const catalogue::SearchResult result = index.search(query);
    return result.hits.empty() ? std::string() : catalogue::findLine(result.hits[0]);
  };
  EXPECT_EQ(lineOf("runner carried"), "small/Runner%20signs@1\tRunner signs\t[Runners] painted signs; a [runner]");
  EXPECT_EQ(lineOf("bird ship"), "small/Ships%20of%20the%20line@2\tShips of the line\tA [ship] is named for a [bird].");
  EXPECT_EQ(lineOf("\"hush front\" news"), "small/Runner%20signs@3\tRunner signs\t[front] [news].");
  EXPECT_EQ(lineOf("fleet"),
            "small/The%20Fleet\tThe Fleet\tShips of the line; The hush front; Runner signs; Sealed orders\tsection");
  EXPECT_EQ(lineOf("hadley"), "small/Sealed%20orders@1\tSealed orders\t[Hadley] sealed the orders.\thidden");
  // The words of a phrase broken over two lines, for marking them on the screen.
  const catalogue::Entry& runners = volumes.volumes()[0].entries[3];
  EXPECT_EQ(index.wordsIn(runners, "\"hush front\""), (std::vector<catalogue::TextSpan>{{2, 12, 4}, {3, 0, 5}}));
}

TEST(SearchIndex, FoldsAccentsAndRanksNamesFirst) {
  const catalogue::Catalogue volumes = accentsCatalogue();
  const catalogue::SearchIndex index(volumes);
  struct Case {
    std::string query;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases{
      {"cafe", {"Caf\xC3\xA9 Ossa", "Dock", "Sealed"}},
      {"CAFÉ", {"Caf\xC3\xA9 Ossa", "Dock", "Sealed"}},
      {"dock", {"Dock", "Caf\xC3\xA9 Ossa"}},
      {"ossa cafe", {"Caf\xC3\xA9 Ossa", "Sealed"}},
      {"strasse", {"Caf\xC3\xA9 Ossa"}},
      {"dock sealed", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    std::vector<std::string> names;
    for (const Hit& hit : hitsOf(index.search(c.query))) names.push_back(hit.name);
    EXPECT_EQ(names, c.names);
  }
  const auto hits = index.search("dock cafe").hits;
  ASSERT_EQ(hits.size(), 2U);
  EXPECT_EQ(catalogue::findLine(hits[1]),
            "small/Caf%C3%A9%20Ossa@1\tCaf\xC3\xA9 Ossa\tThe [caf\xC3\xA9] by the [dock].");
  EXPECT_TRUE(index.search("cafe ossa").hits[0].inName);
  EXPECT_EQ(index.search("cafe", {.most = 1}).hits.size(), 1U);
  EXPECT_EQ(index.search("cafe", {.most = 1}).total, 3U);
}

// A window of the ranked hits (as the page asks for the ones it lists) is that part of the whole
// result: windows taken in turn give every hit once, in the same order, with the same lines,
// snippets, marks and addresses, and the total of the whole.
TEST(SearchIndex, AWindowOfHitsIsThatPartOfTheWholeResult) {
  const catalogue::Catalogue volumes = loreCatalogue();
  const catalogue::SearchIndex index(volumes);
  for (const std::string query : {"the", "hush fr", "ship", "hadly"}) {
    SCOPED_TRACE(query);
    const catalogue::SearchResult whole = index.search(query, {.lastWordPrefix = true});
    ASSERT_GE(whole.hits.size(), 1U);
    std::vector<std::string> wholeLines;
    for (const auto& hit : whole.hits) wholeLines.push_back(catalogue::findLine(hit) + " " + std::to_string(hit.line));
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
      std::vector<std::string> lines;
      for (std::size_t first = 0; first <= whole.total; first += size) {
        const catalogue::SearchResult window =
            index.search(query, {.lastWordPrefix = true, .first = first, .most = size});
        EXPECT_EQ(window.total, whole.total);
        EXPECT_EQ(window.hits.size(), std::min(size, whole.total - first));
        for (const auto& hit : window.hits) lines.push_back(catalogue::findLine(hit) + " " + std::to_string(hit.line));
      }
      EXPECT_EQ(lines, wholeLines);
    }
  }
}

TEST(FindCommand, ExitsWithWhatItFoundAndSaysWhatItSuggests) {
  const catalogue::Catalogue volumes = loreCatalogue();
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(catalogue::findCommand(volumes, "hadly", out, err), 0);
  EXPECT_EQ(out.str(), "small/Sealed%20orders@1\tSealed orders\t[Hadley] sealed the orders.\thidden\n");
  EXPECT_EQ(err.str(), "vxlorva: no entry holds \"hadly\"; did you mean \"hadley\"?\n");
  out.str("");
  err.str("");
  EXPECT_EQ(catalogue::findCommand(volumes, "hadley", out, err, false), 1);
  EXPECT_EQ(catalogue::findCommand(volumes, "quasar", out, err), 1);
  EXPECT_EQ(catalogue::findCommand(volumes, "--", out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "vxlorva: no entry holds all of \"hadley\"\nvxlorva: no entry holds all of \"quasar\"\n"
            "vxlorva: --find wants at least one word (letters or digits): \"--\"\n");
}

// --find reads the words from the volumes' files and makes entries only of its hits: it must find
// what the index of the whole catalogue finds, in the same order, with the same lines. The shipped
// pack, and a pack whose first volume has headings, a hidden entry, two entries of one name, an
// empty line inside an entry and a closing line with words that the index never selects.
TEST(SearchIndex, FromTheFilesFindsWhatTheCatalogueFinds) {
  const testing_support::ScratchFolder small("search-files");
  std::filesystem::copy(VXL_RUN_DIR, small.path(), std::filesystem::copy_options::recursive);
  testing_support::writeFile(small.path() / "DATA/VX1LORVA.TXT",
                             "\x9C"
                             "The Fleet\r\n@Ships\r\nNine ships; a ship.\r\n\r\nThe fleet sailed.\r\n"
                             "@Ships\r\nThe second of one name, ships again.\r\n^Sealed\r\nHadley sealed it.\r\n"
                             "\x9C"
                             "Harbours\r\n@Dock\r\nThe dock, the ship.\r\n@End\r\n@Never\r\nships unseen\r\n");
  for (const std::filesystem::path& pack : {std::filesystem::path(VXL_RUN_DIR), small.path()}) {
    const catalogue::Catalogue volumes = catalogue::Catalogue::read(pack);
    const catalogue::SearchIndex whole(volumes);
    const catalogue::SearchIndex files(volumes.readBytes());
    for (const char* query : {"ship", "ships fleet", "\"the fleet\"", "the", "s*", "harbours", "hadly", "dock ship"}) {
      SCOPED_TRACE(pack.string() + ": " + query);
      const catalogue::SearchResult expected = whole.search(query);
      // From the files with every word's postings, and with those of this query's words alone.
      const catalogue::SearchIndex forTheQuery(volumes.readBytes(), query);
      for (const catalogue::SearchResult& found : {files.search(query), forTheQuery.search(query)}) {
        ASSERT_EQ(found.hits.size(), expected.hits.size());
        EXPECT_EQ(found.total, expected.total);
        EXPECT_EQ(found.suggestions.size(), expected.suggestions.size());
        for (std::size_t k = 0; k < found.hits.size(); ++k) {
          EXPECT_EQ(catalogue::findLine(found.hits[k]), catalogue::findLine(expected.hits[k]));
          EXPECT_EQ(found.hits[k].entry->lines, expected.hits[k].entry->lines);
          EXPECT_EQ(found.hits[k].volume->title, expected.hits[k].volume->title);
          EXPECT_EQ(found.hits[k].match, expected.hits[k].match);
        }
      }
      // It holds the postings of its own query's words only: another query would find too little.
      EXPECT_THROW(forTheQuery.search("harbour"), std::logic_error);
    }
  }
}

}  // namespace
