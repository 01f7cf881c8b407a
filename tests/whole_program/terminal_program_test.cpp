// The console of the real binary: on a terminal, text mode is shown there with its colours and
// the terminal is put back on every way out; anywhere else the messages are plain lines.
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/title_pack.h"
#include "terminal_session.h"

namespace {

using window_testing::shellQuoted;

std::string headlessCommand(const std::string& keys, const std::string& arguments) {
  return shellQuoted(VXL_BINARY) + " --headless --keys " + shellQuoted(keys) + " " + arguments;
}

// What the program writes to a terminal, byte for byte (script gives it one).
testing_support::BinaryRun onATerminal(const title_testing::TitlePack& pack, const std::string& command) {
  return testing_support::runBinary("/usr/bin/script", {"-qec", command, "/dev/null"}, pack.folder());
}

const std::string kEnterAlternate = "\x1b[?1049h";
const std::string kLeaveAlternate = "\x1b[?1049l";
const std::string kHideCursor = "\x1b[?25l";
const std::string kShowCursor = "\x1b[?25h";

TEST(TerminalProgram, WithoutATerminalMessagesArePlainLines) {
  title_testing::TitlePack pack;
  for (const auto& [keys, arguments, expected, code] :
       std::vector<std::tuple<std::string, std::vector<std::string>, std::string, int>>{
           {"Enter", {"/NOSOUND"}, "Bloody, lorva file not found!\n", 1},
           {"Down", {"/NOSOUND"}, "^C\n", 255},  // the script runs out: Ctrl-Break
           {"Esc", {"/NOSOUND"}, "", 0},
       }) {
    std::vector<std::string> all{"--headless", "--keys", keys};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const auto run = testing_support::runBinary(VXL_BINARY, all, pack.folder());
    EXPECT_EQ(run.exitCode, code) << keys;
    EXPECT_EQ(run.out, expected) << keys;
  }
}

TEST(TerminalProgram, OnATerminalTheFilledTextScreenIsShownAndEveryWayOutPutsTheTerminalBack) {
  title_testing::TitlePack pack;
  for (const char* keys : {"Esc", "Down", "Enter"}) {
    const auto run = onATerminal(pack, headlessCommand(keys, "/NOSOUND"));
    const std::string& out = run.out;
    ASSERT_EQ(out.rfind(kEnterAlternate, 0), 0U) << keys;
    EXPECT_NE(out.find("\x1b[0;30;44m\u2592\u2592\u2592"), std::string::npos) << keys;  // black on blue
    EXPECT_NE(out.find(kHideCursor), std::string::npos) << keys;
    const auto left = out.rfind(kLeaveAlternate);
    ASSERT_NE(left, std::string::npos) << keys;
    EXPECT_NE(out.find(kShowCursor, left), std::string::npos) << keys;
  }
}

TEST(TerminalProgram, AFatalErrorReportStaysOnTheTerminalInRedAfterTheEnd) {
  title_testing::TitlePack pack;
  window_testing::TerminalSession terminal(headlessCommand("Enter", "/NOSOUND"), pack.folder());
  ASSERT_TRUE(terminal.waitFor("EXIT=1")) << terminal.screen();
  const std::string screen = terminal.screen();
  // The program's message, then the host's line saying where it looked.
  EXPECT_NE(screen.find("Bloody, lorva file not found!\nvxlorva: DATA\\VX1LORVA.TXT was not found in "),
            std::string::npos)
      << screen;
  EXPECT_NE(terminal.screen(true).find("\x1b[31m"), std::string::npos) << terminal.screen(true);
  EXPECT_EQ(terminal.query("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(screen.find("\u2592"), std::string::npos);
}

TEST(TerminalProgram, AfterANormalEndTheTerminalIsAsItWas) {
  title_testing::TitlePack pack;
  window_testing::TerminalSession terminal(headlessCommand("Esc", "/NOSOUND"), pack.folder());
  ASSERT_TRUE(terminal.waitFor("EXIT=0")) << terminal.screen();
  EXPECT_EQ(terminal.query("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(terminal.screen().find_first_not_of(" \n"), terminal.screen().find("EXIT=0"));
}

}  // namespace
