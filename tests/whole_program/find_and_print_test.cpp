// --find and --print over the data pack: every hit of --find opens, through --print, an entry that
// holds the words, and --print writes an entry as the file holds it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/search.h"
#include "support/run_binary.h"

namespace {

// Lower case ASCII of UTF-8 text, for checking what --print wrote.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(FindCommand, EveryHitOverTheDataPackOpensAnEntryHoldingTheWords) {
  struct Case {
    std::string words;
    std::string firstAddress;  // "" when any
    std::size_t volumesAtLeast;
  };
  const std::vector<Case> cases{
      {"lance drive", "vx4lorva/The%20Lance%20drive", 1},  // a name
      {"Ceres Hollow", "", 3},                             // names and text of several volumes
      {"KETH", "", 5},                                     // case folded
      {"antimatter", "vx4lorva/The%20Lance%20drive", 1},   // text only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const auto found = testing_support::runBinary(VXL_BINARY, {"--find", c.words}, VXL_RUN_DIR);
    ASSERT_EQ(found.exitCode, 0) << found.err;
    std::istringstream lines(found.out);
    std::set<std::string> volumes;
    bool first = true;
    for (std::string line; std::getline(lines, line); first = false) {
      const std::string address = line.substr(0, line.find('\t'));
      if (first && !c.firstAddress.empty()) {
        EXPECT_EQ(address.substr(0, address.find('@')), c.firstAddress);
      }
      volumes.insert(address.substr(0, address.find('/')));
      const auto printed = testing_support::runBinary(VXL_BINARY, {"--print", address}, VXL_RUN_DIR);
      ASSERT_EQ(printed.exitCode, 0) << address << printed.err;
      for (const std::string& word : catalogue::queryWords(c.words)) {
        EXPECT_NE(lower(printed.out).find(word), std::string::npos) << address << " lacks " << word;
      }
    }
    EXPECT_GE(volumes.size(), c.volumesAtLeast);
  }
  const auto none = testing_support::runBinary(VXL_BINARY, {"--find", "zebra quasar"}, VXL_RUN_DIR);
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_TRUE(none.out.empty());
  EXPECT_EQ(testing_support::runBinary(VXL_BINARY, {"--find", "..."}, VXL_RUN_DIR).exitCode, 2);
}

TEST(PrintAddress, WritesTheEntryAsTheFileHoldsIt) {
  const auto volumes = catalogue::Catalogue::read(VXL_RUN_DIR);
  const catalogue::Entry& entry = volumes.volume("vx4lorva")->entries[1];
  const auto result = testing_support::runBinary(VXL_BINARY, {"--print", entry.address}, VXL_RUN_DIR);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::string expected = catalogue::utf8Of(entry.name) + "\n";
  for (const std::string& line : entry.lines) expected += catalogue::utf8Of(line) + "\n";
  EXPECT_EQ(result.out, expected);
  // A heading prints the entry after it, and says so.
  const auto heading = testing_support::runBinary(VXL_BINARY, {"--print", "vx4lorva/The%20Ship"}, VXL_RUN_DIR);
  EXPECT_EQ(heading.exitCode, 0);
  EXPECT_EQ(heading.out.substr(0, heading.out.find('\n')), "Starlance");
  EXPECT_NE(heading.err.find("is a heading; showing \"Starlance\""), std::string::npos) << heading.err;
}

}  // namespace
