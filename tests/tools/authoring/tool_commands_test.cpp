// The two tools as an author runs them: arguments, exit codes, what they print and what they
// leave on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"
#include "volume_fixture.h"

namespace {

using namespace volume_fixture;
namespace fs = std::filesystem;

// Both volumes below are built from this string during start-up, so it must stay defined above
// them. It is 93 bytes long, a number the expected byte counts in the tests rest on.
const std::string kWideLine =
    "A line of text that is far too wide for the screen of the reader, so that it must be wrapped.";
const std::string kWrapsCleanly = crlfLines({"@A", kWideLine, "@B", "@End"});
const std::string kLoneLf = "@A\r\n" + kWideLine + "\n@B\r\n@End\r\n";

// Both tools run with the scratch folder as their working directory. Tests can therefore pass bare
// file names, and the messages they compare hold no path that changes from run to run.
class ToolCommand : public testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) const { scratch_.write(name, text); }
  std::string read(const std::string& name) const { return testing_support::fileText(folder_ / name); }
  testing_support::BinaryRun lint(const std::vector<std::string>& arguments) const {
    return testing_support::runBinary(LORVA_LINT_BINARY, arguments, folder_, {}, std::chrono::seconds(30));
  }
  testing_support::BinaryRun wrap(const std::vector<std::string>& arguments) const {
    return testing_support::runBinary(LORVA_WRAP_BINARY, arguments, folder_, {}, std::chrono::seconds(30));
  }

  testing_support::ScratchFolder scratch_{"volume-tools"};
  // Initialised from scratch_, so it must stay declared after it: members are built in the order
  // of declaration.
  fs::path folder_ = scratch_.path();
};

// Exit code 0 means no problem or a request for help, 1 means a problem or a file that cannot be
// read, and 2 means wrong usage. One bad file among several is enough for 1.
TEST_F(ToolCommand, LintExitCodes) {
  write("CLEAN.TXT", cleanVolume());
  write("WIDE.TXT", kWrapsCleanly);
  write("SEE.TXT", crlfLines({"@A", "text", "@B: see A", "@End"}));
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
  };
  // After "--" an argument is a file name even if it begins with dashes, so {"--", "--strict"}
  // looks for a file of that name, finds none and gives 1, not 2. SEE.TXT passes the plain check
  // and fails the strict one because its entry "@B: see A" has no text under it.
  const std::vector<Case> cases = {
      {{"CLEAN.TXT"}, 0},
      {{"--", "CLEAN.TXT"}, 0},
      {{"--help"}, 0},
      {{"WIDE.TXT"}, 1},
      {{"CLEAN.TXT", "WIDE.TXT"}, 1},
      {{"MISSING.TXT"}, 1},
      {{"."}, 1},
      {{"SEE.TXT"}, 0},
      {{"--strict", "SEE.TXT"}, 1},
      {{"--strict", "CLEAN.TXT"}, 0},
      {{"--", "--strict"}, 1},
      {{}, 2},
      {{"--fix", "CLEAN.TXT"}, 2},
  };
  for (const Case& c : cases) {
    const testing_support::BinaryRun run = lint(c.arguments);
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    EXPECT_EQ(run.exitCode, c.exitCode) << "lorva-lint " << shown << "\n" << run.out << run.err;
  }
}

// A file that cannot be read goes to standard error and does not keep the others from being
// checked and summed up on standard output.
TEST_F(ToolCommand, LintPrintsEachFileAndEachProblemOnItsLine) {
  write("CLEAN.TXT", cleanVolume());
  write("BAD.TXT", kLoneLf);
  const testing_support::BinaryRun run = lint({"BAD.TXT", "CLEAN.TXT", "GONE.TXT"});
  EXPECT_EQ(run.exitCode, 1);
  // The 108 bytes are 4 for "@A", 93 + 1 for the wide line with its bare line feed, 4 for "@B" and
  // 6 for "@End". Entries are numbered from 0, so the third and last entry line is closing entry
  // 2.
  EXPECT_EQ(run.out,
            "BAD.TXT: 108 bytes, 4 lines, 3 entry lines (3 normal, 0 hidden, 0 headings), closing entry 2, 2 problems\n"
            "BAD.TXT:2: line feed without CR before it: every line must end with CR LF\n"
            "BAD.TXT:2: body line is too wide: it reaches column 416, past the screen's last column 319 "
            "(lorva-wrap rewraps it)\n"
            "CLEAN.TXT: 110 bytes, 8 lines, 4 entry lines (2 normal, 1 hidden, 1 heading), closing entry 3, "
            "0 problems\n");
  EXPECT_EQ(run.err, "lorva-lint: \"GONE.TXT\": cannot read: no such file\n");
}

TEST_F(ToolCommand, WrapWritesToStandardOutputAndLeavesTheFile) {
  write("WIDE.TXT", kWrapsCleanly);
  const testing_support::BinaryRun run = wrap({"WIDE.TXT"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The break falls at the space after "so", and that space is dropped: 68 + 24 bytes remain of
  // the 93. The report goes to standard error, so that standard output holds nothing but the
  // volume and can be redirected into a file.
  EXPECT_EQ(run.out, crlfLines({"@A", "A line of text that is far too wide for the screen of the reader, so",
                                "that it must be wrapped.", "@B", "@End"}));
  EXPECT_EQ(run.err,
            "WIDE.TXT:2: wrapped a line reaching column 416 into 2 lines\n"
            "WIDE.TXT: 1 line wrapped, 1 line added\n");
  EXPECT_EQ(read("WIDE.TXT"), kWrapsCleanly);
}

TEST_F(ToolCommand, WrapInPlaceRewritesTheFileAndLintThenPasses) {
  write("WIDE.TXT", kWrapsCleanly);
  const testing_support::BinaryRun run = wrap({"--in-place", "WIDE.TXT"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(read("WIDE.TXT"), kWrapsCleanly);
  EXPECT_EQ(lint({"WIDE.TXT"}).exitCode, 0);
  // The folder holds WIDE.TXT and nothing else, so a count above 1 means the rewrite left another
  // file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no temporary file is left behind";

  // A second run, with the short form of the option, finds nothing to wrap and still succeeds.
  const testing_support::BinaryRun again = wrap({"-i", "WIDE.TXT"});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.err, "WIDE.TXT: every body line fits the screen; nothing to wrap\n");
}

// Both files contain the wide line, so a refusal must win over wrapping. It has to leave the file
// alone with -i and print no partial volume without it.
TEST_F(ToolCommand, WrapRefusesAFileItCannotParseAndLeavesIt) {
  write("LONE.TXT", kLoneLf);
  write("TAIL.TXT", kWrapsCleanly + "@Tail");
  for (const std::string name : {"LONE.TXT", "TAIL.TXT"}) {
    const std::string before = read(name);
    // The first element spells out its type so that the type of the braced list can be deduced;
    // {name} is then converted to it.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-i", name}, {name}}) {
      const testing_support::BinaryRun run = wrap(arguments);
      EXPECT_EQ(run.exitCode, 1) << name;
      EXPECT_TRUE(run.out.empty()) << name;
      EXPECT_NE(run.err.find(name + ": not changed"), std::string::npos) << run.err;
      EXPECT_EQ(read(name), before);
    }
  }
  EXPECT_NE(wrap({"LONE.TXT"}).err.find("LONE.TXT:2: line feed without CR"), std::string::npos);
}

// Unlike a refusal, a word that is too wide does not stop the rewrite: the file is changed, and
// exit code 1 tells the author that a line still runs off the screen.
TEST_F(ToolCommand, WrapReportsAWordTooWideAndStillWrapsTheRest) {
  write("WORD.TXT", crlfLines({"@A", "short " + std::string(70, 'w'), "@B", "@End"}));
  const testing_support::BinaryRun run = wrap({"-i", "WORD.TXT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("WORD.TXT:2: a word wider than the screen cannot be wrapped"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("WORD.TXT: 1 line wrapped, 1 line added; 1 line with a word that cannot be wrapped"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(read("WORD.TXT"), crlfLines({"@A", "short", std::string(70, 'w'), "@B", "@End"}));
}

TEST_F(ToolCommand, WrapLeavesALineOfOneWordTooWideAsItIsAndSaysSo) {
  const std::string volume = crlfLines({"@A", std::string(70, 'w'), "@B", "@End"});
  write("WORD.TXT", volume);
  const testing_support::BinaryRun run = wrap({"-i", "WORD.TXT"});
  EXPECT_EQ(run.exitCode, 1);
  // The whole text is compared, to pin down that "no line wrapped" is reported here and not a
  // count of changed lines.
  EXPECT_EQ(
      run.err,
      "WORD.TXT:2: a word wider than the screen (it reaches column 425) cannot be wrapped; the line is left as it "
      "is\nWORD.TXT: no line wrapped; 1 line with a word that cannot be wrapped\n");
  EXPECT_EQ(read("WORD.TXT"), volume);
}

TEST_F(ToolCommand, WrapUsageErrors) {
  // Both files exist, so the case with two names fails for their number and not for a missing
  // file. A single name that does not exist is no usage error and gives 1.
  write("A.TXT", cleanVolume());
  write("B.TXT", cleanVolume());
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"-i"}, {"A.TXT", "B.TXT"}, {"--width", "A.TXT"}}) {
    const testing_support::BinaryRun run = wrap(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("see lorva-wrap --help"), std::string::npos);
  }
  EXPECT_EQ(wrap({"MISSING.TXT"}).exitCode, 1);
}

}  // namespace
