// The key table is the one list of key names: the key script takes every name in it, no name is
// there twice, and the README lists the same names in the same order.
#include "host/key_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "host/key_script.h"

namespace {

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
  std::ifstream readme(std::string(VXL_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << readme.rdbuf();
  EXPECT_NE(text.str().find("`" + host::namedKeyList() + "`"), std::string::npos)
      << "the README's list of key names is not `" << host::namedKeyList() << "`";
}

}  // namespace
