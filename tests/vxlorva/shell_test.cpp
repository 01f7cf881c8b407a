// The program shell: command line, key codes, text cells, cursor control, fatal error report.
#include <gtest/gtest.h>

#include "host/recording/recording_host.h"
#include "platform/program_exit.h"
#include "platform/services.h"
#include "support/exit_code.h"
#include "vxlorva/vxlorva.h"

namespace {

using testing_support::TestMachine;

struct CommandLineCase {
  std::vector<std::string> arguments;
  bool sound;
  std::int16_t pic;
};

// A switch starts with / or -, ignores case and must match as a whole word. /P takes its number
// from the next argument and accepts 1 to 10; anything else sets pic to 0, even after an earlier
// valid /P. The argument after /P is still examined as a switch itself, so "/P /NOSOUND" turns the
// sound off.
TEST(Paramspeci, CommandLines) {
  const std::vector<CommandLineCase> cases{
      {{}, true, 0},
      {{"/nosound"}, false, 0},
      {{"-NoSound"}, false, 0},
      {{"/NOSOUND"}, false, 0},
      {{"NOSOUND"}, true, 0},
      {{"/NOSOUNDS"}, true, 0},
      {{"/NO", "SOUND"}, true, 0},
      {{"/P", "7"}, true, 7},
      {{"-p", "7"}, true, 7},
      {{"/P", "10"}, true, 10},
      {{"/P7"}, true, 0},
      {{"/P", "0"}, true, 0},
      {{"/P", "-3"}, true, 0},
      {{"/P", "11"}, true, 0},
      {{"/P", "x"}, true, 0},
      {{"/P", "5x"}, true, 0},
      {{"/P"}, true, 0},
      {{"/P", "4", "/P", "9"}, true, 9},
      {{"/P", "9", "/P", "x"}, true, 0},
      {{"/P", "/NOSOUND"}, false, 0},
      {{"/"}, true, 0},
      {{"-"}, true, 0},
      {{"/P", "+5"}, true, 5},
  };
  for (const CommandLineCase& c : cases) {
    TestMachine machine(platform::PcConfig{.arguments = c.arguments});
    // sound and pic are globals, so without the reset a case would start with the values left by
    // the one before it.
    vxlorva::resetProgram();
    vxlorva::Paramspeci();
    std::string line;
    for (const auto& a : c.arguments) line += a + " ";
    EXPECT_EQ(vxlorva::sound, c.sound) << line;
    EXPECT_EQ(vxlorva::pic, c.pic) << line;
  }
}

// Plain keys return their character code; extended keys return 256 plus their scan code, so 72
// becomes 328 and 81 becomes 337. Thus an extended key can't be mistaken for a character with the
// same number.
TEST(GetTast, KeyCodes) {
  TestMachine machine;
  machine.host.typeCharacter(13);
  machine.host.typeExtended(72);
  machine.host.typeCharacter('a');
  machine.host.typeExtended(81);
  EXPECT_EQ(vxlorva::GetTast(), 13);
  EXPECT_EQ(vxlorva::GetTast(), 328);
  EXPECT_EQ(vxlorva::GetTast(), 97);
  EXPECT_EQ(vxlorva::GetTast(), 337);
}

TEST(CharOn, WritesOnlyInsideTheTextScreen) {
  TestMachine machine;
  // A copy, because textScreen gives access to the live memory that CharOn writes to.
  const std::vector<std::uint8_t> before(machine.pc.memory.textScreen().begin(), machine.pc.memory.textScreen().end());
  // Column 80 needs its own check: its offset, 80 * 2 = 160, is still inside the screen and would
  // hit the first cell of the next row.
  vxlorva::CharOn(80, 0, 'X', 0x1F);
  vxlorva::CharOn(0, 25, 'X', 0x1F);
  vxlorva::CharOn(255, 255, 'X', 0x1F);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), machine.pc.memory.textScreen().begin()));
  vxlorva::CharOn(79, 24, 'X', 0x1F);
  // A row takes 160 bytes, two for a cell: the character, then its attribute. The last cell is
  // therefore at 24 * 160 + 158 = 3998.
  EXPECT_EQ(machine.pc.memory.textScreen()[24 * 160 + 79 * 2], 'X');
  EXPECT_EQ(machine.pc.memory.textScreen()[24 * 160 + 79 * 2 + 1], 0x1F);
}

TEST(Cls, FillsEveryCellWithTheShadeBlockBlackOnBlue) {
  TestMachine machine;
  vxlorva::Cls();
  const auto cells = machine.pc.memory.textScreen();
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    ASSERT_EQ(cells[i], 177) << i;
    ASSERT_EQ(cells[i + 1], 0x10) << i;
  }
}

// A word written to port 0x3D4 carries the register number in its low byte and the value in its
// high byte. 0x200A thus puts 0x20 into register 0x0A, where bit 5 hides the cursor; the later
// 0x0E clears that bit and sets the start line.
TEST(Cursor, OffAndOverWriteStartThenEndRegisterInOneWordEach) {
  using Kind = platform::PortAccess::Kind;
  TestMachine machine;
  machine.pc.ports.startRecording();
  vxlorva::CursorOff();
  vxlorva::OverCursor();
  const std::vector<platform::PortAccess> expected{{Kind::outWord, 0x3D4, 0x200A},
                                                   {Kind::outWord, 0x3D4, 0x000B},
                                                   {Kind::outWord, 0x3D4, 0x0E0A},
                                                   {Kind::outWord, 0x3D4, 0x0F0B}};
  EXPECT_EQ(machine.pc.ports.recordedWrites(), expected);
  EXPECT_EQ(machine.pc.vga.crtcRegister(0x0A), 0x0E);
  EXPECT_EQ(machine.pc.vga.crtcRegister(0x0B), 0x0F);
}

TEST(FatalErrorReport, TextModeRedOnBlackMessageAndExitCode1) {
  TestMachine machine;
  // Starts in graphics mode, so that the mode 3 expected below proves that Error itself switches
  // back to text.
  platform::setVideoMode(0x13);
  EXPECT_EQ(testing_support::exitCodeOf([] { vxlorva::Error("Bloody, lorva file not found!"); }), 1);
  EXPECT_EQ(machine.pc.vga.mode(), 3);
  EXPECT_EQ(machine.host.console, "Bloody, lorva file not found!\n");
  EXPECT_EQ(machine.host.consoleAttributes.front(), 0x04);
  // The message stands on the top line of the cleared screen, in red on black.
  const auto cells = machine.pc.memory.textScreen();
  EXPECT_EQ(cells[0], 'B');
  EXPECT_EQ(cells[1], 0x04);
  // First cell of the second row. The message has 29 characters and fits on the top row, so this
  // cell shows that the rest was cleared.
  EXPECT_EQ(cells[160], ' ');
}

}  // namespace
