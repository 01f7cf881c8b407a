// The key table is the one list of key names: the key script takes every name in it, no name is
// there twice, and the user guide lists the same names in the same order; the browser page's keys and
// its on-screen keys all reach the table.
#include "formats/key_table.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "host/browser/browser_keys.h"
#include "host/headless/key_script.h"
#include "support/file_contents.h"

namespace {

using testing_support::fileText;

TEST(KeyTable, TheScriptTakesEveryNameAndTheReadmeListsThemAll) {
  std::set<std::string_view> seen;
  for (const host::NamedKey& key : host::kNamedKeys) {
    EXPECT_TRUE(seen.insert(key.name).second) << key.name << " is in the table twice";
    const host::ParsedScript script = host::parseKeyScript(std::string(key.name));
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.tokens.size(), 1U);
    EXPECT_EQ(script.tokens.front().key.character, key.stroke.character) << key.name;
    EXPECT_EQ(script.tokens.front().key.scan, key.stroke.scan) << key.name;
  }
  EXPECT_NE(fileText(std::string(VXL_SOURCE_DIR) + "/docs/user-guide.md").find("`" + host::namedKeyList() + "`"),
            std::string::npos)
      << "the user guide's list of key names is not `" << host::namedKeyList() << "`";
}

}  // namespace

TEST(KeyTable, EveryKeyOfTheBrowserPageIsInTheTable) {
  std::set<std::string> pageNames;
  for (const auto& [pageName, tableName] : host::kPageKeys) {
    pageNames.emplace(pageName);
    EXPECT_TRUE(host::namedKey(tableName)) << pageName << " stands for " << tableName << ", which the table lacks";
  }
  const std::string page = fileText(std::string(VXL_SOURCE_DIR) + "/web/index.html");
  const std::regex onScreenKey(R"re(data-key="([^"]+)")re");
  int onScreenKeys = 0;
  for (auto at = std::sregex_iterator(page.begin(), page.end(), onScreenKey); at != std::sregex_iterator(); ++at) {
    ++onScreenKeys;
    EXPECT_TRUE(pageNames.count((*at)[1].str())) << "the on-screen key " << (*at)[1].str() << " sends nothing";
  }
  EXPECT_EQ(onScreenKeys, 10);
  EXPECT_NE(host::pageKeyLines().find("ArrowUp 0 72\n"), std::string::npos) << "Up is an extended key, scan code 72";
}
