// The option guide: a row of the user guide for every host option in the table's order; the guide
// and the manual page hold what it makes; and the reader itself holds none of the guide's text.
#include "docs/option_guide/option_guide.h"

#include <gtest/gtest.h>

#include "support/file_contents.h"

namespace {

TEST(OptionGuide, HasARowForEveryOptionInTheTablesOrder) { EXPECT_EQ(option_guide::mismatches(), ""); }

TEST(OptionGuide, TheUserGuideTableIsWhatItMakes) {
  const std::string guide = testing_support::fileText(std::string(VXL_SOURCE_DIR) + "/docs/user-guide.md");
  EXPECT_NE(guide.find(option_guide::markdownTable()), std::string::npos)
      << "the user guide's table of host options is not (build/tools/vxl-option-guide markdown):\n"
      << option_guide::markdownTable();
}

// The manual page's host options are --help's, key names and all, so the two cannot drift apart.
TEST(OptionGuide, TheManualPageListsWhatHelpSays) {
  const std::string list = option_guide::manualList();
  const std::string page = testing_support::fileText(std::string(VXL_SOURCE_DIR) + "/docs/man/vxlorva.1");
  EXPECT_NE(page.find("before the program sees it:\n" + list + ".SH"), std::string::npos)
      << "the manual page's host options (from the line \"...before the program sees it:\" to the next section) are "
         "not (build/tools/vxl-option-guide manual):\n"
      << list;
  for (const char* name : {"port\\-log", "ShiftTab", "Insert", "Delete", "F1 ", "F12", "text:PATH"}) {
    EXPECT_NE(list.find(name), std::string::npos) << name;
  }
}

TEST(OptionGuide, TheReaderHoldsNoneOfTheGuidesText) {
  const std::string reader = testing_support::fileText(VXL_BINARY);
  for (const option_guide::GuideRow& row : option_guide::guideRows()) {
    // The last words of each (the first may be --help's too); the short ones ("the list of
    // options") may be said in the reader in other words.
    if (row.text.size() < 40) continue;
    EXPECT_EQ(reader.find(row.text.substr(row.text.size() - 40)), std::string::npos) << "--" << row.name;
  }
}

}  // namespace
