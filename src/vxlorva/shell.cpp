/*
 * Runs the program from start-up to exit and gives it its keyboard, cursor and text-screen
 * helpers. The graphics and sound modules start first. The command line is read before the title
 * screen runs, because the title screen takes its picture and sound setting from it. When the
 * title screen returns, the cursor is restored, the font closed and the program halted with code
 * 0.
 */
#include "vxlorva/shell.h"

#include "lbm/lbm.h"
#include "platform/fatal_error_report.h"
#include "platform/services.h"
#include "platform/vga.h"
#include "vxlorva/title_screen.h"
#include "wav/wav.h"

namespace vxlorva {

// Like every global, zero until the command line is read.

namespace {
constexpr std::uint8_t kColumns = 80;
constexpr std::uint8_t kRows = 25;
constexpr std::uint8_t kShadeBlock = 177;
constexpr std::uint8_t kBlackOnBlue = 0x10;

// One CRT controller register with one 16-bit write: index in the low byte, value in the high.
void crtcWrite(std::uint8_t index, std::uint8_t value) {
  platform::portOutWord(platform::Vga::kCrtcIndexPort, static_cast<std::uint16_t>(value << 8 | index));
}
}  // namespace

void programBody() {
  lbm::startUp();
  wav::startUp();
  CursorOff();
  Paramspeci();
  Starttxt();
  OverCursor();
  lbm::closefont();
  platform::halt(0);
}

std::uint16_t GetTast() {
  const std::uint8_t character = platform::readKey();
  if (character != 0) return character;
  // An extended key arrives as 0 followed by its scan code, so a second read is needed. Up has
  // scan code 72 and gives 256 + 72 = 328, key::kUp.
  return static_cast<std::uint16_t>(256 + platform::readKey());
}

void CharOn(std::uint8_t x, std::uint8_t y, std::uint8_t tegn, std::uint8_t col) {
  if (x >= kColumns || y >= kRows) return;
  // A cell is a character byte and then a colour byte, so a row takes 160 bytes. The last cell, x
  // 79 and y 24, is at 3998.
  const auto at = static_cast<std::uint16_t>(y * 160 + x * 2);
  const platform::FarPtr text{platform::kTextSegment, 0};
  platform::writeByte(text, at, tegn);
  platform::writeByte(text, static_cast<std::uint16_t>(at + 1), col);
}

void Cls() {
  for (std::uint8_t x = 0; x < kColumns; ++x) {
    for (std::uint8_t y = 0; y < kRows; ++y) CharOn(x, y, kShadeBlock, kBlackOnBlue);
  }
}

void CursorOff() {
  // Bit 5 of the cursor start register switches the cursor off.
  crtcWrite(platform::Vga::kCursorStartRegister, 0x20);
  crtcWrite(platform::Vga::kCursorEndRegister, 0x00);
}

void OverCursor() {
  crtcWrite(platform::Vga::kCursorStartRegister, 0x0E);
  crtcWrite(platform::Vga::kCursorEndRegister, 0x0F);
}

void Paramspeci() {
  sound = true;
  pic = 0;
  const std::uint16_t count = platform::paramCount();
  for (std::uint16_t i = 1; i <= count; ++i) {
    const std::string parameter = platform::paramStr(i);
    if (parameter.empty() || (parameter[0] != '/' && parameter[0] != '-')) continue;
    const std::string name = platform::upperCase(std::string_view(parameter).substr(1));
    if (name == "NOSOUND") {
      sound = false;
    } else if (name == "P") {
      // The number is the parameter after /P: "/P 5" gives 5, while 0 or 11 gives 0, which makes
      // Starttxt pick a picture at random.
      const std::int32_t number = platform::textToNumber(platform::paramStr(static_cast<std::uint16_t>(i + 1)));
      pic = static_cast<std::int16_t>((number < 1 || number > 10) ? 0 : number);
    }
  }
}

void Error(std::string_view s) { platform::fatalErrorReport(s); }

}  // namespace vxlorva
