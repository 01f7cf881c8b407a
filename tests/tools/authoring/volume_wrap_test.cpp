/*
 * Checks how wrapVolume breaks body lines that are too wide and what it hands back. An outcome is
 * either a whole volume, with lists of the lines wrapped and of those still too wide, or a refusal
 * with no bytes at all. The tests split the result into lines again and measure them with the
 * font's own widths, or pass it to lint and to a second wrap. The refusal cases run through one
 * parameterised test, with volumes that break the line format or a size limit, before or after
 * wrapping.
 */
#include "authoring/volume_tools/volume_wrap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "authoring/volume_tools/volume_lint.h"
#include "formats/text_extent.h"
#include "volume_fixture.h"

namespace {

using namespace volume_fixture;
using volume_tools::wrapVolume;

const std::string kLongParagraph =
    "The relay station at Kessa Deep kept its beacon lit for eleven years after the last crew "
    "left, and every ship that passed it logged the same three notes of its call sign.";

// Measures a line apart from wrapVolume, so that the column it reports can be checked against a
// second source.
long rightmost(const std::string& text) { return lbm::rightmostColumn(bytesOf(text), 5); }

// Returns the lines without their CR LF; a blank line becomes an empty string. After the loop,
// start is just past the last CR LF, so it equals the size only if no bytes follow: "a\r\n\r\n"
// gives "a" and "" with start at 5.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "the wrapped volume ends with CR LF";
  return lines;
}

TEST(VolumeWrap, WrapsWideLinesAtSpacesAndKeepsEverythingElse) {
  const std::string wideName = "@" + std::string(70, 'm');
  // Seven lines, of which the paragraph at index 2 is the one to be wrapped. The entry name of 70
  // letters is wide as well, to show that entry lines are left alone.
  const std::string volume =
      crlfLines({kHeading + "Places", "@Kessa Deep", "  " + kLongParagraph, "", "A short line.", wideName, "@End"});
  const volume_tools::WrapOutcome outcome = wrapVolume(bytesOf(volume));
  ASSERT_TRUE(outcome.refusals.empty());
  EXPECT_TRUE(outcome.stillTooWide.empty());

  const std::vector<std::string> lines = linesOf(textOf(outcome.bytes));
  ASSERT_GE(lines.size(), 8U);
  // The lines after the paragraph move down by this number. If it becomes four pieces there are 10
  // lines: added is 3, the pieces are at 2 to 5 and the blank line is at 6. The check for at least
  // 8 lines keeps this unsigned subtraction from wrapping round.
  const std::size_t added = lines.size() - 7;
  ASSERT_EQ(outcome.wrapped.size(), 1U);
  EXPECT_EQ(outcome.wrapped[0].line, 3U);
  EXPECT_EQ(outcome.wrapped[0].newLines, added + 1);
  // The column recorded is that of the line before wrapping, with its indent.
  EXPECT_EQ(outcome.wrapped[0].rightmost, rightmost("  " + kLongParagraph));

  EXPECT_EQ(lines[0], kHeading + "Places");
  EXPECT_EQ(lines[1], "@Kessa Deep");
  std::string rejoined;
  for (std::size_t k = 2; k < 3 + added; ++k) {
    EXPECT_LE(rightmost(lines[k]), 319) << lines[k];
    EXPECT_NE(lines[k].back(), ' ');
    if (k > 2) {
      EXPECT_NE(lines[k].front(), ' ') << "continuation lines start with their word";
      // Each line is as full as it can be: the next line's first word would not have fitted.
      const std::string firstWord = lines[k].substr(0, lines[k].find(' '));
      EXPECT_GT(rightmost(lines[k - 1] + " " + firstWord), 319);
      rejoined += " ";
    }
    rejoined += lines[k];
  }
  // Joining the pieces with single spaces must give back the paragraph with its two leading
  // spaces. So a break takes away one space and no other character.
  EXPECT_EQ(rejoined, "  " + kLongParagraph);
  EXPECT_EQ(lines[3 + added], "");
  EXPECT_EQ(lines[4 + added], "A short line.");
  EXPECT_EQ(lines[5 + added], wideName) << "entry lines are never touched";
  EXPECT_EQ(lines[6 + added], "@End");
}

TEST(VolumeWrap, WrappedVolumePassesLint) {
  const std::string volume = crlfLines({"@A", kLongParagraph, "@B", kLongParagraph + " " + kLongParagraph, "@End"});
  const volume_tools::WrapOutcome outcome = wrapVolume(bytesOf(volume));
  ASSERT_TRUE(outcome.refusals.empty());
  EXPECT_EQ(outcome.wrapped.size(), 2U);
  EXPECT_TRUE(volume_tools::lintVolume(outcome.bytes).problems.empty());
  // A wrapped volume has to be stable, or running the tool again would keep moving line ends.
  EXPECT_TRUE(wrapVolume(outcome.bytes).wrapped.empty()) << "wrapping twice changes nothing more";
}

TEST(VolumeWrap, VolumeThatFitsComesBackByteForByte) {
  const Bytes bytes = bytesOf(cleanVolume());
  // The outcome holds the full volume even when nothing was wrapped, so empty bytes are the mark
  // of a refusal and not of "no change".
  const volume_tools::WrapOutcome outcome = wrapVolume(bytes);
  EXPECT_TRUE(outcome.wrapped.empty());
  EXPECT_EQ(outcome.bytes, bytes);
}

TEST(VolumeWrap, WordWiderThanTheScreenStaysOnItsOwnLine) {
  const std::string word(70, 'w');
  const std::string volume = crlfLines({"@A", "before " + word + " after", "@B", "@End"});
  const volume_tools::WrapOutcome outcome = wrapVolume(bytesOf(volume));
  ASSERT_TRUE(outcome.refusals.empty());
  EXPECT_EQ(textOf(outcome.bytes), crlfLines({"@A", "before", word, "after", "@B", "@End"}));
  ASSERT_EQ(outcome.stillTooWide.size(), 1U);
  EXPECT_EQ(outcome.stillTooWide[0].line, 2U);
}

// A line that is one word wider than the screen has no space to break at: it stays as it is.
TEST(VolumeWrap, ALineOfOneWordWiderThanTheScreenIsLeftAsItIs) {
  const std::string word(70, 'w');
  // The spaces around the word are no use as breaks, since the word would be too wide still, so
  // they are kept too.
  const std::string volume = crlfLines({"@A", "  " + word + " ", "@B", "@End"});
  const volume_tools::WrapOutcome outcome = wrapVolume(bytesOf(volume));
  ASSERT_TRUE(outcome.refusals.empty());
  EXPECT_EQ(textOf(outcome.bytes), volume);
  EXPECT_TRUE(outcome.wrapped.empty());
  ASSERT_EQ(outcome.stillTooWide.size(), 1U);
  EXPECT_EQ(outcome.stillTooWide[0].line, 2U);
  EXPECT_NE(outcome.stillTooWide[0].message.find("cannot be wrapped; the line is left as it is"), std::string::npos);
}

TEST(VolumeWrap, LineOfSpacesBecomesOneBlankLine) {
  const std::string volume = crlfLines({"@A", std::string(80, ' '), "@B", "@End"});
  const volume_tools::WrapOutcome outcome = wrapVolume(bytesOf(volume));
  // Breaking drops the spaces and no word is left, but the line itself must stay, so the volume
  // keeps its four lines.
  EXPECT_EQ(textOf(outcome.bytes), crlfLines({"@A", "", "@B", "@End"}));
}

struct Unreadable {
  const char* what;
  std::string volume;

  friend void PrintTo(const Unreadable& file, std::ostream* out) { *out << file.what; }
};

class VolumeWrapRefuses : public testing::TestWithParam<Unreadable> {};

// A caller must look at refusals before it writes the bytes, which are empty here and would wipe
// out the file.
TEST_P(VolumeWrapRefuses, FileItCannotFullyParse) {
  const volume_tools::WrapOutcome outcome = wrapVolume(bytesOf(GetParam().volume));
  EXPECT_FALSE(outcome.refusals.empty());
  EXPECT_TRUE(outcome.bytes.empty());
  EXPECT_TRUE(outcome.wrapped.empty());
}

std::string overLineFeeds() {
  std::string volume = crlfLines({"@A"});
  // 2002 lines but only 4010 bytes, so the line limit alone is passed.
  for (int k = 0; k < 2000; ++k) volume += "\r\n";
  return volume + crlfLines({"@End"});
}

std::string overBytes() {
  std::string volume = crlfLines({"@A"});
  // 70010 bytes in 702 lines, so the byte limit alone is passed.
  for (int k = 0; k < 700; ++k) volume += std::string(98, 'a') + "\r\n";
  return volume + crlfLines({"@End"});
}

// 1998 lines, of which one wraps into two or more: the wrapped file would have too many lines.
std::string wrapsOverLineFeeds() {
  std::string volume = crlfLines({"@A", kLongParagraph});
  // With "@A", the paragraph, "@B" and "@End" this makes 1999 lines, which fit. The paragraph
  // needs three lines or more, which gives at least 2001, so the limit has to be checked on the
  // result as well as on the input.
  for (int k = 0; k < 1995; ++k) volume += "\r\n";
  return volume + crlfLines({"@B", "@End"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, VolumeWrapRefuses,
    testing::Values(Unreadable{"lone_lf", "@A\r\n" + kLongParagraph + "\n@B\r\n@End\r\n"},
                    Unreadable{"cr_inside", "@A\r\n" + kLongParagraph + "\rx\r\n@B\r\n@End\r\n"},
                    Unreadable{"bytes_after_the_last_lf", crlfLines({"@A", kLongParagraph, "@B"}) + "@End"},
                    Unreadable{"over_the_line_feeds", overLineFeeds()}, Unreadable{"over_the_bytes", overBytes()},
                    Unreadable{"wrapping_would_pass_the_line_feeds", wrapsOverLineFeeds()}),
    [](const testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.what); });

}  // namespace
