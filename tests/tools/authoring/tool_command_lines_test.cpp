// Every authors' tool speaks the same way: a table of command lines with the exit code each ends
// with (0 clean, 1 findings or failure, 2 usage), what it says on standard output (what it made and
// what it found) and on standard error (what stopped it: an input it cannot read or use, a usage
// error in one line and a line pointing to --help).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scratch_folder.h"
#include "volume_fixture.h"

namespace {

struct CommandLine {
  std::string tool;
  std::vector<std::string> arguments;
  int exitCode;
  std::string out;  // what standard output must hold ("" for nothing at all)
  std::string err;  // the whole of standard error
};

std::string seeHelp(const std::string& tool, const std::string& why) {
  return tool + ": " + why + "\nsee " + tool + " --help\n";
}

TEST(ToolCommandLines, EachEndsWithItsExitCodeAndSaysWhatOnTheRightStream) {
  const testing_support::ScratchFolder folder("tool-command-lines", {"a-folder"});
  folder.write("CLEAN.TXT", volume_fixture::cleanVolume());
  folder.write("NOT-A-PICTURE.lbm", "not a picture");
  folder.write("NOT-A-PNG.png", "not a png");
  folder.write("NOT-A-CLIP.WAV", "not a clip");
  const std::string lint = LORVA_LINT_BINARY;
  const std::string wrap = LORVA_WRAP_BINARY;
  const std::string clip = LORVA_CLIP_BINARY;
  const std::string pic = LORVA_PIC_BINARY;
  const std::vector<CommandLine> cases{
      // Usage errors.
      {lint, {"--width"}, 2, "", seeHelp("lorva-lint", R"(unknown option "--width")")},
      {lint, {}, 2, "", seeHelp("lorva-lint", "no volume named")},
      {wrap, {"-x", "CLEAN.TXT"}, 2, "", seeHelp("lorva-wrap", R"(unknown option "-x")")},
      {wrap, {"CLEAN.TXT", "CLEAN.TXT"}, 2, "", seeHelp("lorva-wrap", "one volume at a time")},
      {clip, {}, 2, "", seeHelp("lorva-clip", "no command (make or check)")},
      {clip, {"mix"}, 2, "", seeHelp("lorva-clip", R"(unknown command "mix")")},
      {clip, {"check"}, 2, "", seeHelp("lorva-clip", "no clip named")},
      {pic, {}, 2, "", seeHelp("lorva-pic", "no command (import, export or check)")},
      {pic,
       {"import", "--dither", "2", "a.png", "b.lbm"},
       2,
       "",
       seeHelp("lorva-pic", "--dither takes a level from 0 to 1")},
      // Inputs that cannot be read stop the work on them: on standard error, exit 1.
      {lint, {"GONE.TXT"}, 1, "", "lorva-lint: \"GONE.TXT\": cannot read: no such file\n"},
      {wrap, {"GONE.TXT"}, 1, "", "lorva-wrap: \"GONE.TXT\": cannot read: no such file\n"},
      {clip, {"check", "GONE.WAV"}, 1, "", "lorva-clip: \"GONE.WAV\": cannot read: no such file\n"},
      {clip, {"check", "a-folder"}, 1, "", "lorva-clip: \"a-folder\": cannot read: a folder, not a regular file\n"},
      {pic, {"check", "GONE.lbm"}, 1, "", "lorva-pic: \"GONE.lbm\": cannot read: no such file\n"},
      {pic, {"export", "GONE.lbm", "out.png"}, 1, "", "lorva-pic: \"GONE.lbm\": cannot read: no such file\n"},
      {pic,
       {"export", "NOT-A-PICTURE.lbm", "out.png"},
       1,
       "",
       "lorva-pic: \"NOT-A-PICTURE.lbm\": refused: not a picture of the expected form: 13 bytes is too short for "
       "one\n"},
      // Findings: on standard output, exit 1; a clean input: exit 0.
      {lint, {"CLEAN.TXT"}, 0, "CLEAN.TXT: ", ""},
      {clip, {"check", "NOT-A-CLIP.WAV"}, 1, "NOT-A-CLIP.WAV: ", ""},
      {pic, {"check", "NOT-A-PICTURE.lbm"}, 1, "NOT-A-PICTURE.lbm: ", ""},
      // The habits of every tool: --opt=value as --opt value, "--" ends the options, "-" is standard
      // input, a name that is no plain text is quoted where it leads a report line.
      {pic,
       {"import", "--dither=2", "a.png", "b.lbm"},
       2,
       "",
       seeHelp("lorva-pic", "--dither takes a level from 0 to 1")},
      {pic, {"import", "--colours"}, 2, "", seeHelp("lorva-pic", "--colours needs a value")},
      {lint, {"--", "--strict"}, 1, "", "lorva-lint: \"--strict\": cannot read: no such file\n"},
      {lint, {"-"}, 1, "-: 0 bytes", ""},
      {lint, {"a\nFAKE: 1 problem"}, 1, "", "lorva-lint: \"a\\nFAKE: 1 problem\": cannot read: no such file\n"},
      {wrap, {"-i", "-"}, 2, "", seeHelp("lorva-wrap", "-i rewrites a file in place, and - is standard input")},
      {clip, {"check", "--", "-x"}, 1, "", "lorva-clip: \"-x\": cannot read: no such file\n"},
      // --help on standard output.
      {lint, {"--help"}, 0, "usage: lorva-lint", ""},
      {wrap, {"--help"}, 0, "usage: lorva-wrap", ""},
      {clip, {"--help"}, 0, "usage: lorva-clip", ""},
      {pic, {"--help"}, 0, "usage: lorva-pic", ""},
  };
  for (const CommandLine& row : cases) {
    std::string line = row.tool.substr(row.tool.rfind('/') + 1);
    for (const std::string& argument : row.arguments) line += ' ' + argument;
    SCOPED_TRACE(line);
    const auto run = testing_support::runBinary(row.tool, row.arguments, folder.path(), {}, std::chrono::seconds(30));
    EXPECT_EQ(run.exitCode, row.exitCode);
    if (row.out.empty()) EXPECT_EQ(run.out, "");
    else EXPECT_EQ(run.out.substr(0, row.out.size()), row.out) << run.out;
    EXPECT_EQ(run.err, row.err);
  }
}

}  // namespace
