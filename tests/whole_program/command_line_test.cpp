// The reader's command line as a user meets it: each row a command line, the exit code it ends
// with, what it says on stderr, and the screenshots that a script asked for after the point
// where the run had to stop, which must not be there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

struct CommandLine {
  std::vector<std::string> arguments;
  int exitCode;
  std::string err;  // the whole of stderr, or with `errStartsWith` its beginning
  bool errStartsWith = false;
  std::vector<std::string> notWritten = {};  // files of the folder that the run must not have made
};

constexpr const char* kSeeHelp = "see vxlorva --help\n";

TEST(HostCommandLine, EachCommandLineEndsWithItsExitCodeAndSaysWhy) {
  const testing_support::ScratchFolder folder("command-line", {"a-folder"});
  std::ofstream(folder / "keys.txt") << "Down Esc\n";
  std::ofstream(folder / "blank.txt") << " \r\n\t\n";
  const std::vector<CommandLine> cases{
      // Usage errors: one line with the error, one line pointing to --help.
      {{"--headles"}, 2, std::string("vxlorva: unknown option \"--headles\"\n") + kSeeHelp},
      {{"--scale"}, 2, std::string("vxlorva: --scale wants a value\n") + kSeeHelp},
      {{"--headless", "--scale", "0"},
       2,
       std::string("vxlorva: --scale wants a whole number from 1 to 16, not \"0\"\n") + kSeeHelp},
      {{"--headless=yes"}, 2, std::string("vxlorva: --headless takes no value\n") + kSeeHelp},
      {{"--headless", "--keys", "Esc", "--keys-file", "keys.txt"},
       2,
       std::string("vxlorva: give the key script once: --keys or --keys-file\n") + kSeeHelp},
      // A key script is for a headless run; a window takes its keys from the keyboard.
      {{"--keys", "Esc"}, 2, std::string("vxlorva: --keys needs --headless\n") + kSeeHelp},
      {{"--keys-file", "keys.txt", "/P", "3"}, 2, std::string("vxlorva: --keys-file needs --headless\n") + kSeeHelp},
      // A key script that cannot be read, with the reason.
      {{"--headless", "--keys-file", "missing.txt"},
       1,
       "vxlorva: the key script \"missing.txt\" cannot be read: not found\n"},
      {{"--headless", "--keys-file", "a-folder"},
       1,
       "vxlorva: the key script \"a-folder\" cannot be read: it is a folder\n"},
      {{"--headless", "--keys-file", "blank.txt"},
       1,
       "vxlorva: the key script \"blank.txt\" cannot be read: it is empty\n"},
      {{"--headless", "--keys-file", "/proc/self/mem"},
       1,
       "vxlorva: the key script \"/proc/self/mem\" cannot be read: not readable (",
       true},
      {{"--headless", "--keys-file", "keys.txt", "/P", "3"}, 0, ""},
      // Words the program does not know are named, and the program starts all the same; after "--"
      // a word with two dashes is one of them too.
      {{"--headless", "--keys", "Esc", "-h", "/?", "/NOSOUNDX", "--", "--help"},
       0,
       "vxlorva: ignoring \"-h\", \"/?\", \"/NOSOUNDX\" and \"--help\": the program takes only /NOSOUND and /P N "
       "(see vxlorva --help)\n"},
      // A shot or log that cannot be written ends the run there, before any later key acts.
      {{"--headless", "--keys", "shot:no-folder/menu.png Down shot:after.png Esc"},
       1,
       "vxlorva: cannot write \"no-folder/menu.png\": no such folder\n",
       false,
       {"after.png"}},
      {{"--headless", "--keys", "text:no-folder/menu.txt Down shot:after.png Esc"},
       1,
       "vxlorva: cannot write \"no-folder/menu.txt\": no such folder\n",
       false,
       {"after.png"}},
      {{"--headless", "--sound-log", "/dev/full", "--keys", "shot:before.png Down shot:after.png Esc"},
       1,
       "vxlorva: cannot write the sound log \"/dev/full\": no space left on the device\n",
       false,
       {"after.png"}},
      {{"--headless", "--debug-log", "/dev/full", "--keys", "shot:after.png Esc"},
       1,
       "vxlorva: cannot write the debug log \"/dev/full\": no space left on the device\n",
       false,
       {"after.png"}},
      {{"--headless", "--port-log", "/dev/full", "--keys", "Esc"},
       1,
       "vxlorva: cannot write the port log \"/dev/full\": no space left on the device\n"},
  };
  for (const CommandLine& row : cases) {
    std::string line;
    for (const std::string& argument : row.arguments) line += argument + ' ';
    SCOPED_TRACE(line);
    const auto run = testing_support::runBinary(VXL_BINARY, row.arguments, folder.path());
    EXPECT_EQ(run.exitCode, row.exitCode);
    if (row.errStartsWith) EXPECT_EQ(run.err.substr(0, row.err.size()), row.err) << run.err;
    else EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), row.err.empty()     ? 0
                                                                : row.exitCode == 2 ? 2
                                                                                    : 1)
        << run.err;
    for (const std::string& name : row.notWritten) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "before.png")) << "the shot before the failing clip";
}

}  // namespace
