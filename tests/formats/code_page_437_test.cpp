// Code page 437 both ways: each code's UTF-8 form reads back as the code, and text in UTF-8 keeps
// what the code page has and drops what it has not, malformed bytes included.
#include "formats/code_page_437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePage437, EveryPrintableCodeReadsBackFromItsUtf8) {
  for (int code = 32; code < 256; ++code) {
    const std::string utf8 = host::cp437ToUtf8(static_cast<std::uint8_t>(code));
    EXPECT_EQ(host::utf8ToCp437(utf8), std::string(1, static_cast<char>(code))) << code;
  }
}

TEST(CodePage437, TextKeepsWhatTheCodePageHasAndDropsTheRest) {
  const struct {
    const char* utf8;
    std::string cp437;
  } cases[] = {
      {"Café", "Caf\x82"},
      {"Straße",
       "Stra\xE1"
       "e"},
      {"5 €", "5 "},   // no euro sign in the code page
      {"a\xC3", "a"},  // a sequence cut short
      {"\xFF"
       "b\x80",
       "b"},  // bytes that start no character
      {"▒ on blue", "\xB1 on blue"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

TEST(CodePage437, TypedTextIsOneKeyStrokeACharacter) {
  const auto strokes = host::textKeyStrokes("é!");
  ASSERT_EQ(strokes.size(), 2U);
  EXPECT_EQ(strokes[0].character, 0x82);
  EXPECT_EQ(strokes[1].character, '!');
  EXPECT_EQ(strokes[0].scan, 0);
}

}  // namespace
