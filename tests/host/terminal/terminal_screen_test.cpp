// Text mode on the terminal: the cells with their colours on the alternate screen, the cursor as
// the CRT controller says, messages left on the normal screen at the end, and the terminal put
// back as it was.
#include "host/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/recording/recording_host.h"
#include "platform/services.h"
#include "vxlorva/shell.h"

namespace {

using host::TerminalScreen;
using host::TerminalSize;

const std::string kEnterAlternate = "\x1b[?1049h";
const std::string kLeaveAlternate = "\x1b[?1049l";
const std::string kHideCursor = "\x1b[?25l";
const std::string kShowCursor = "\x1b[?25h";
const std::string kShade = "\u2592";

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(TerminalScreen, AttributesBecomeTerminalColours) {
  EXPECT_EQ(host::attributeColours(0x04), "\x1b[0;31;40m");  // red on black
  EXPECT_EQ(host::attributeColours(0x10), "\x1b[0;30;44m");  // black on blue
  EXPECT_EQ(host::attributeColours(0x07), "\x1b[0;37;40m");  // grey on black
  EXPECT_EQ(host::attributeColours(0x1E), "\x1b[0;93;44m");  // yellow on blue
  EXPECT_EQ(host::attributeColours(0xF3), "\x1b[0;36;47m");  // blink bit: grey background
}

// A terminal of the default size on a fresh machine whose text screen the program has filled,
// with the cursor off, before anything is shown.
struct FilledScreen : ::testing::Test {
  FilledScreen() {
    vxlorva::CursorOff();
    vxlorva::Cls();
  }
  testing_support::TestMachine machine;
  std::ostringstream out;
  TerminalScreen screen{out, [] { return TerminalSize{}; }};
};

TEST_F(FilledScreen, IsShownInBlackOnBlueWithTheCursorHidden) {
  screen.show(machine.pc);
  const std::string shown = out.str();
  EXPECT_EQ(shown.rfind(kEnterAlternate, 0), 0U);
  EXPECT_EQ(count(shown, kShade), 80U * 25U);
  EXPECT_NE(shown.find("\x1b[0;30;44m" + kShade), std::string::npos);
  EXPECT_NE(shown.find(kHideCursor), std::string::npos);

  // Nothing changed: nothing is sent again.
  out.str("");
  screen.show(machine.pc);
  EXPECT_EQ(out.str(), "");

  // The cursor back on is seen at the next wait point.
  vxlorva::OverCursor();
  screen.show(machine.pc);
  EXPECT_EQ(out.str(), kShowCursor);

  out.str("");
  screen.end();
  EXPECT_NE(out.str().find(kLeaveAlternate), std::string::npos);
  EXPECT_EQ(out.str().find("\x1b[?25"), std::string::npos);  // it was shown already
}

TEST_F(FilledScreen, AFatalErrorReportStaysOnTheNormalScreenInRedAfterTheEnd) {
  screen.show(machine.pc);

  out.str("");
  platform::setVideoMode(3);
  platform::textColor(4);
  platform::textBackground(0);
  screen.write("Blast, file not found!\n", machine.pc.console.attribute());
  EXPECT_EQ(out.str(), "");  // kept until the alternate screen is gone
  screen.end();
  const std::string after = out.str();
  const auto leave = after.find(kLeaveAlternate);
  const auto message = after.find("\x1b[0;31;40mBlast, file not found!\x1b[0m\n");
  ASSERT_NE(leave, std::string::npos);
  ASSERT_NE(message, std::string::npos);
  EXPECT_LT(leave, message);
  EXPECT_NE(after.find(kShowCursor), std::string::npos);
  EXPECT_EQ(after.substr(after.size() - 1), "\n");  // the colours ended before the line end

  out.str("");
  screen.end();  // a second end changes nothing
  EXPECT_EQ(out.str(), "");
}

TEST(TerminalScreen, TextBeforeTheFirstWaitPointGoesOutAtOnceInItsColours) {
  testing_support::TestMachine machine;
  std::ostringstream out;
  {
    TerminalScreen screen(out, [] { return TerminalSize{}; });
    screen.write("^C\n", 0x07);
    EXPECT_EQ(out.str(), "\x1b[0;37;40m^C\x1b[0m\n");
  }
  EXPECT_EQ(out.str().find(kLeaveAlternate), std::string::npos);  // it was never entered
}

TEST(TerminalScreen, ASmallTerminalShowsTheTopLeftPartAndAResizeRepaints) {
  testing_support::TestMachine machine;
  std::ostringstream out;
  TerminalSize size{40, 10};
  TerminalScreen screen(out, [&] { return size; });
  vxlorva::Cls();
  screen.show(machine.pc);
  EXPECT_EQ(count(out.str(), kShade), 40U * 10U);
  EXPECT_EQ(out.str().find("\x1b[11;1H"), std::string::npos);

  out.str("");
  size = TerminalSize{100, 30};
  screen.show(machine.pc);
  EXPECT_EQ(count(out.str(), kShade), 80U * 25U);
}

TEST(TerminalScreen, TheDestructorPutsTheTerminalBack) {
  testing_support::TestMachine machine;
  std::ostringstream out;
  {
    TerminalScreen screen(out, [] { return TerminalSize{}; });
    vxlorva::CursorOff();
    screen.show(machine.pc);
  }
  const std::string all = out.str();
  EXPECT_NE(all.find(kLeaveAlternate), std::string::npos);
  EXPECT_GT(all.rfind(kShowCursor), all.find(kHideCursor));
}

}  // namespace
