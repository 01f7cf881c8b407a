// What a hostile string becomes in a message: one line of printable text that shows exactly what
// the string held, never a byte the terminal would act on.
#include "formats/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table below: `shown` is the whole expected result, the surrounding quotes
// included, and `what` is printed only when the row fails.
struct Case {
  const char* what;
  std::string text;
  std::string shown;
};

TEST(Quoted, EscapesEverythingATerminalWouldActOn) {
  const Case cases[] = {
      {"empty", "", R"("")"},
      {"plain", "vx1lorva/The Lance drive", R"("vx1lorva/The Lance drive")"},
      {"title and colour sequences", "a\x1b]0;owned\a\x1b[31mred", R"("a\e]0;owned\a\e[31mred")"},
      {"a forged line", "a\nFAKE: 1 problem\nb.txt", R"("a\nFAKE: 1 problem\nb.txt")"},
      {"quote and backslash", "say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
      {"tab, return, other controls, DEL", std::string("\t\r\b\f\v\x01\x7f", 7) + std::string(1, '\0'),
       R"("\t\r\b\f\v\x01\x7F\x00")"},
      {"valid UTF-8 stays", "Æsir \xc3\xa9t\xc3\xa9 \xe2\x96\x92 \xf0\x9f\x9a\x80", "\"Æsir été ▒ 🚀\""},
      {"a code page 437 byte is no UTF-8", "caf\x82", R"("caf\x82")"},
      {"a stray continuation byte", "\x80x", R"("\x80x")"},
      {"an overlong slash", "\xc0\xaf", R"("\xC0\xAF")"},
      {"an overlong three-byte form", "\xe0\x80\xaf", R"("\xE0\x80\xAF")"},
      {"a surrogate", "\xed\xa0\x80", R"("\xED\xA0\x80")"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", R"("\xF4\x90\x80\x80")"},
      {"cut short at the end", "ab\xe2\x96", R"("ab\xE2\x96")"},
      {"C1 CSI",
       "\xc2\x9b"
       "31m",
       R"("\u{009B}31m")"},
      {"right-to-left override",
       "abc\xe2\x80\xae"
       "txt.exe",
       R"("abc\u{202E}txt.exe")"},
      {"isolate and zero-width space", "\xe2\x81\xa6x\xe2\x80\x8b", R"("\u{2066}x\u{200B}")"},
      {"line separator and byte-order mark", "\xe2\x80\xa8\xef\xbb\xbf", R"("\u{2028}\u{FEFF}")"},
  };
  for (const Case& c : cases) EXPECT_EQ(formats::quoted(c.text), c.shown) << c.what;
}

TEST(Quoted, CutsALongStringWithAMarkAndItsLength) {
  const std::string huge(std::size_t{128} * 1024, 'x');
  // The number in brackets is the length of the input, 128 * 1024 = 131072, not of the part shown.
  EXPECT_EQ(formats::quoted(huge), "\"" + std::string(formats::kQuotedBytes, 'x') + "\"... (131072 bytes)");
  // Six bytes under a limit of six are not cut; the seventh brings the mark.
  EXPECT_EQ(formats::quoted("abcdef", 6), R"("abcdef")");
  EXPECT_EQ(formats::quoted("abcdefg", 6), R"("abcdef"... (7 bytes))");
  // A character that would cross the limit is left out whole; escapes count by the bytes they show.
  EXPECT_EQ(formats::quoted("abcde\xc3\xa9", 6), R"("abcde"... (7 bytes))");
  // Each newline is one input byte but two printed characters, so a limit of 2 keeps two newlines.
  EXPECT_EQ(formats::quoted("\n\n\n\n", 2), R"("\n\n"... (4 bytes))");
  // Every byte alone, none of them a character of UTF-8 beyond ASCII: printable ASCII comes out.
  std::string everyByte;
  // In ascending order a lead byte is followed by another high byte that is no continuation byte
  // (C2 by C3), so no pair forms a character.
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  for (const char c : formats::quoted(everyByte, 1000)) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned they fail the second.
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(static_cast<unsigned char>(c));
  }
}

TEST(Quoted, ANameLeadingAReportLineIsQuotedOnlyWhereItMustBe) {
  EXPECT_EQ(formats::quotedWhereNeeded("DATA/VX1LORVA.TXT"), "DATA/VX1LORVA.TXT");
  EXPECT_EQ(formats::quotedWhereNeeded("my volume.txt"), "my volume.txt");
  EXPECT_EQ(formats::quotedWhereNeeded("été.txt"), "été.txt");
  // Quotes keep an empty name visible in the line.
  EXPECT_EQ(formats::quotedWhereNeeded(""), R"("")");
  // A space inside a name passes bare, as in "my volume.txt" above, but a leading one brings
  // quotes.
  EXPECT_EQ(formats::quotedWhereNeeded(" lead"), R"(" lead")");
  EXPECT_EQ(formats::quotedWhereNeeded("a\nFAKE: 1 problem"), R"("a\nFAKE: 1 problem")");
  EXPECT_EQ(formats::quotedWhereNeeded("say\"x"), R"("say\"x")");
  EXPECT_EQ(formats::quotedWhereNeeded("caf\x82.txt"), R"("caf\x82.txt")");
  // Length alone brings the quotes here, since the cut mark follows a closing quote.
  EXPECT_EQ(formats::quotedWhereNeeded(std::string(300, 'a')),
            "\"" + std::string(formats::kQuotedBytes, 'a') + "\"... (300 bytes)");
}

}  // namespace
