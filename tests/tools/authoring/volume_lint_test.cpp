/*
 * Checks the lint rules for volumes on byte strings in memory, and then the cross-reference rule
 * on a small data pack on disk. The fault table feeds one parameterised test, in which a fixture
 * must give a single problem on a known line; the tests after it cover lines that just pass,
 * several faults together, the byte and line limits and the strict option. Fixtures need three
 * entry lines or more, since fewer is a problem of its own and would spoil the expected lists. The
 * last test also runs the lint program, to show that it reports cross-references too.
 */
#include "authoring/volume_tools/volume_lint.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "authoring/volume_tools/reference_lint.h"
#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"
#include "volume_fixture.h"

namespace {

using namespace volume_fixture;
using volume_tools::lintVolume;

TEST(VolumeLint, CleanVolumeHasNoProblemsAndIsCounted) {
  const Bytes bytes = bytesOf(cleanVolume());
  const volume_tools::LintReport report = lintVolume(bytes);
  EXPECT_TRUE(report.problems.empty());
  // The summary is absent for a volume over the limits, so the test must stop here before it reads
  // through the optional.
  ASSERT_TRUE(report.summary.has_value());
  EXPECT_EQ(report.summary->lines, 8U);
  EXPECT_EQ(report.summary->entries.normal, 2U);
  EXPECT_EQ(report.summary->entries.hidden, 1U);
  EXPECT_EQ(report.summary->entries.heading, 1U);
  EXPECT_EQ(volume_tools::formatSummary("V.TXT", report),
            "V.TXT: " + std::to_string(bytes.size()) +
                " bytes, 8 lines, 4 entry lines (2 normal, 1 hidden, 1 heading), closing entry 3, 0 problems");
}

struct Fault {
  // Becomes part of the test's name, so it must be unique in the table and hold just letters,
  // digits and underscores.
  const char* what;
  std::string volume;
  std::size_t line;
  const char* message;  // a part of the problem's message

  // GoogleTest finds this by argument lookup and prints the short name in place of the raw bytes
  // of the struct.
  friend void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.what; }
};

class VolumeLintFault : public testing::TestWithParam<Fault> {};

// Each fixture holds exactly one fault, and lint finds exactly that one, on its line.
TEST_P(VolumeLintFault, IsReportedOnceOnItsLine) {
  const Fault& fault = GetParam();
  const volume_tools::LintReport report = lintVolume(bytesOf(fault.volume));
  ASSERT_EQ(report.problems.size(), 1U) << formatProblem("V", report.problems.front());
  EXPECT_EQ(report.problems[0].line, fault.line);
  EXPECT_NE(report.problems[0].message.find(fault.message), std::string::npos) << report.problems[0].message;
}

// With "i!" after it this ends on the last screen column, 319; one more "." takes the line to
// column 321. A change to the widths of these glyphs means a new count here.
const std::string k62a(62, 'a');

// Byte positions count from 1 and include the marker: in "^Not ^ this" the second circumflex is
// byte 6, and in "one<tab>two<tab>three" the tabs are bytes 4 and 8. Faults of a name's length or
// width sit in the middle entry, because the closing line is exempt from them. The name of 41 '#'
// and five 't' fits its row as written but not in capitals, so both forms have to be measured.
INSTANTIATE_TEST_SUITE_P(
    Faults, VolumeLintFault,
    testing::Values(
        Fault{"lone_lf", "@A\r\nbody\n@B\r\n@End\r\n", 2, "line feed without CR"},
        Fault{"cr_inside", "@A\r\nbo\rdy\r\n@B\r\n@End\r\n", 2, "CR inside the line"},
        Fault{"bytes_after_last_lf", crlfLines({"@A", "@B", "@End"}) + "@Tail", 4, "5 bytes after the last line feed"},
        Fault{"no_line_feed_at_all_has_too_few_entries_too", "", 1, "only 0 entry lines"},
        Fault{"two_entry_lines", crlfLines({"@A", "text", "@End"}), 1, "only 2 entry lines"},
        Fault{"body_after_the_last_entry", crlfLines({"@A", "@B", "@End", "lost text", ""}), 4,
              "no closing entry line: 2 lines after the last entry line (line 3)"},
        Fault{"tab", crlfLines({"@A", "one\ttwo\tthree", "@B", "@End"}), 2, "tab (at bytes 4, 8 of the line)"},
        Fault{"less_than", crlfLines({"@A", "a < b", "@B", "@End"}), 2, "'<' has no glyph"},
        Fault{"greater_than_in_a_name", crlfLines({"@A > B", "@B", "@End"}), 1, "'>' has no glyph"},
        Fault{"grave_accent", crlfLines({"@A", "`quoted'", "@B", "@End"}), 2, "'`' has no glyph"},
        Fault{"tilde", crlfLines({"@A", "about ~5", "@B", "@End"}), 2, "'~' has no glyph"},
        Fault{"control_code", crlfLines({"@A", "bell\x07", "@B", "@End"}), 2, "control code 0x07 has no glyph"},
        Fault{"delete", crlfLines({"@A", "x\x7F", "@B", "@End"}), 2, "byte 0x7F has no glyph"},
        Fault{"eight_bit_letter", crlfLines({"@A", "caf\xE9", "@B", "@End"}), 2, "byte 0xE9 has no glyph"},
        Fault{"heading_marker_inside_text", crlfLines({"@A", "x" + kHeading, "@B", "@End"}), 2,
              "byte 0x9C has no glyph in the font (at byte 2 "},
        Fault{"circumflex_inside_body", crlfLines({"@A", "2^8", "@B", "@End"}), 2, "circumflex inside the text"},
        Fault{"circumflex_inside_a_hidden_name", crlfLines({"@A", "^Not ^ this", "@End"}), 2,
              "circumflex inside the text (at byte 6 "},
        Fault{"body_line_one_pixel_too_wide", crlfLines({"@A", k62a + "i!.", "@B", "@End"}), 2, "reaches column 321"},
        Fault{"name_too_wide_for_an_index_row", crlfLines({"@A", "@" + std::string(45, '#'), "@End"}), 2,
              "too wide for one index row: it runs onto a second row after 44 bytes"},
        Fault{"name_over_fifty_bytes", crlfLines({"@A", "@" + std::string(51, 'i'), "@End"}), 2,
              "entry name is 51 bytes; the viewer shows only the first 50"},
        Fault{"name_fits_the_index_but_not_in_capitals",
              crlfLines({"@A", "@" + std::string(41, '#') + "ttttt", "@End"}), 2, "in capitals is too wide"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.what); });

// The edges themselves are no fault: a body line whose last pixel is column 319, a name that
// just stays on its index row, a long name on the closing entry line, which is never opened,
// and the three markers, which are not drawn.
TEST(VolumeLint, LinesAtTheEdgesPass) {
  // The name of 50 letters also stands exactly at the limit of 50 bytes. The closing name has 60,
  // which would be a problem on any other entry line.
  const std::string volume = crlfLines(
      {"@A", k62a + "i!", "@" + k62a.substr(0, 50), kHeading + "Heading", "^Hidden", "@" + std::string(60, 'i')});
  const volume_tools::LintReport report = lintVolume(bytesOf(volume));
  // The message is built only if the check fails, and then the list has a first problem to show.
  EXPECT_TRUE(report.problems.empty()) << formatProblem("V", report.problems.front());
}

TEST(VolumeLint, ProblemsComeInLineOrderAndAllAreFound) {
  const std::string volume = "@A\r\nx~\n" + crlfLines({"\t", "@B"});
  const volume_tools::LintReport report = lintVolume(bytesOf(volume));
  ASSERT_EQ(report.problems.size(), 4U);
  EXPECT_EQ(report.problems[0].line, 1U);  // too few entry lines
  EXPECT_EQ(report.problems[1].line, 2U);
  EXPECT_EQ(report.problems[2].line, 2U);
  EXPECT_EQ(report.problems[3].line, 3U);
}

TEST(VolumeLint, FileOverTheByteLimitIsReportedWhereItCrossesIt) {
  std::string volume = crlfLines({"@A"});
  // A line of 98 letters is also too wide for the screen, yet one problem is expected in all: over
  // the byte limit, lint reports that and does not go on to the lines.
  const std::string line = std::string(98, 'a') + "\r\n";
  for (int k = 0; k < 656; ++k) volume += line;
  volume += crlfLines({"@B", "@End"});
  ASSERT_EQ(volume.size(), 65614U);
  const volume_tools::LintReport report = lintVolume(bytesOf(volume));
  EXPECT_FALSE(report.summary.has_value());
  ASSERT_EQ(report.problems.size(), 1U);
  // Line 1 is 4 bytes, then 655 lines of 100 bytes: byte 65536 is on line 657.
  EXPECT_EQ(report.problems[0].line, 657U);
  EXPECT_NE(report.problems[0].message.find("is " + std::to_string(volume.size()) + " bytes"), std::string::npos);
  EXPECT_NE(volume_tools::formatSummary("V", report).find("over the limits"), std::string::npos);
}

TEST(VolumeLint, ByteLimitItselfPasses) {
  std::string volume = crlfLines({"@A"});
  // 4 bytes for "@A", 1310 lines of 50, one of 21, then 4 and 6 for the last two make 65535. Lines
  // of 48 letters fit the screen, and their number stays below the line limit, so no other rule
  // can interfere.
  for (int k = 0; k < 1310; ++k) volume += std::string(48, 'a') + "\r\n";
  volume += crlfLines({std::string(19, 'a'), "@B", "@End"});
  ASSERT_EQ(volume.size(), 65535U);
  EXPECT_TRUE(lintVolume(bytesOf(volume)).problems.empty());
}

TEST(VolumeLint, LineFeedLimit) {
  std::string volume = crlfLines({"@A"});
  // With "@A", "@B" and "@End" this makes exactly 2000 lines.
  for (int k = 0; k < 1997; ++k) volume += "\r\n";
  volume += crlfLines({"@B", "@End"});
  EXPECT_TRUE(lintVolume(bytesOf(volume)).problems.empty()) << "2000 line feeds fit";

  volume.insert(4, "\r\n");
  const volume_tools::LintReport report = lintVolume(bytesOf(volume));
  ASSERT_EQ(report.problems.size(), 1U);
  EXPECT_EQ(report.problems[0].line, 2001U);
  EXPECT_NE(report.problems[0].message.find("has 2001 lines; a volume holds at most 2000"), std::string::npos);
}

// The strict check names every entry that the reader can open on an empty page, and only those;
// the plain check allows them all, as the format does.
TEST(VolumeLint, StrictCheckReportsEntriesThatOpenOnAnEmptyPage) {
  struct Case {
    const char* what;
    std::string volume;
    std::vector<std::size_t> lines;
  };
  const std::string h = kHeading;
  // A heading without text counts only where a key can land on it. "Middle" is passed over, but
  // "One" as entry 1 and "Last" just before the closing line are reported. "Top" as entry 0 is
  // not, whereas the plain entry "@Ada: see Vol 2" in the same place is.
  const std::vector<Case> cases = {
      {"every entry has text", cleanVolume(), {}},
      {"a cross-reference, a hidden entry and entry 0 without text",
       crlfLines({"@Ada: see Vol 2", "@Ben", "text", "^Hidden", "@Cy", "text", "@End"}),
       {1, 4}},
      {"blank lines and spaces are no text", crlfLines({h + "Top", "@A", "", "   ", "@B", "x", "@End"}), {2}},
      {"a heading between entries is stepped over",
       crlfLines({h + "Top", "@A", "x", h + "Middle", "@B", "x", "@C", "x", "@End"}),
       {}},
      {"a heading that Home reaches (entry 1)", crlfLines({"@A", "x", h + "One", "@B", "x", "@End"}), {3}},
      {"a heading that End reaches (the last before the closing line)",
       crlfLines({h + "Top", "@A", "x", h + "Last", "@End"}),
       {4}},
      {"the closing entry line is never opened", crlfLines({"@A", "x", "@B", "x", "@End"}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each volume must pass the plain check first, so that the problems found below come from the
    // strict option alone.
    EXPECT_TRUE(lintVolume(bytesOf(c.volume)).problems.empty());
    std::vector<std::size_t> lines;
    for (const volume_tools::Problem& problem : lintVolume(bytesOf(c.volume), {.strict = true}).problems) {
      lines.push_back(problem.line);
      EXPECT_NE(problem.message.find("entry has no text"), std::string::npos) << problem.message;
    }
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace

// Cross-references are checked against the data pack the volume is in: one naming nothing and one
// that two other volumes fit equally are findings on their lines; the shipped volumes have none.
TEST(VolumeLint, ReportsCrossReferencesThatNameNothingOrTwoEqually) {
  // The other volumes are found from the path of the one being checked, so the pack needs its DATA
  // folder with all three files in it.
  const testing_support::ScratchFolder pack("lint-references", {"DATA"});
  testing_support::writeFile(pack / "DATA" / "VX2LORVA.TXT", "@Ossa\r\none\r\n@Keel\r\nthe station\r\n@End\r\n");
  testing_support::writeFile(pack / "DATA" / "VX4LORVA.TXT", "@Ossa\r\ntwo\r\n@Tarn\r\nthree\r\n@End\r\n");
  const std::string volume = "@First\r\nSee Keel.\r\nSee the Mirror\r\nof Tarn. See Ossa.\r\n@Second\r\nx\r\n@End\r\n";
  testing_support::writeFile(pack / "DATA" / "VX1LORVA.TXT", volume);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(volume.data());
  const std::vector<volume_tools::Problem> problems =
      volume_tools::referenceProblems({bytes, volume.size()}, pack / "DATA" / "VX1LORVA.TXT");
  ASSERT_EQ(problems.size(), 2U);
  EXPECT_EQ(problems[0].line, 3U);
  EXPECT_EQ(problems[0].message, "cross-reference \"the Mirror of Tarn\" names no entry and no volume");
  EXPECT_EQ(problems[1].line, 4U);
  EXPECT_NE(problems[1].message.find("\"Ossa\" fits 2 entries equally (vx2lorva/Ossa, vx4lorva/Ossa)"),
            std::string::npos)
      << problems[1].message;
  // The program must make the same check by itself, given no more than the path of the volume.
  const auto lint =
      testing_support::runBinary(LORVA_LINT_BINARY, {(pack / "DATA" / "VX1LORVA.TXT").string()}, pack.path());
  EXPECT_EQ(lint.exitCode, 1);
  EXPECT_NE(lint.out.find("VX1LORVA.TXT:3: cross-reference"), std::string::npos) << lint.out;
  // Exit code 0 asks for more than good cross-references: a line too wide or a byte without a
  // glyph in a shipped volume fails here too.
  for (const char* shipped : {"HIST", "VX1LORVA", "VX2LORVA", "VX3LORVA", "VX3LORVB", "VX4LORVA", "VX4LORVB"}) {
    const auto clean = testing_support::runBinary(
        LORVA_LINT_BINARY, {std::string(VXL_SOURCE_DIR) + "/assets/volumes/DATA/" + shipped + ".TXT"}, pack.path());
    EXPECT_EQ(clean.exitCode, 0) << clean.out;
  }
}
