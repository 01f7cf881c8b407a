#include "lbm/font.h"

#include "formats/text_extent.h"
#include "lbm/picture_loader.h"
#include "lbm/screen.h"
#include "platform/services.h"

namespace lbm {

namespace {

constexpr std::uint16_t kLastLineRow = 192;
constexpr std::uint16_t kLineHeight = 8;
constexpr std::uint16_t kLineStartColumn = 5;

void newLine(std::uint16_t column) {
  text_x = column;
  text_y = static_cast<std::uint16_t>(text_y + kLineHeight);
  if (text_y > kLastLineRow) text_y = 0;
}

}  // namespace

void loadfont() {
  if (platform::maxAvail() < kFontSheetBytes) return;
  closefont();  // a second load replaces the sheet rather than leaking it
  Setmode(kGraphicsMode);
  // Refused for lack of memory or form, the sheet is a copy of the blank screen: text then draws
  // nothing.
  loadlbm("lbm\\FONT.LBM", kShowOnce);
  font = platform::getMem(kFontSheetBytes);
  fontHeld = true;
  platform::copyBytes(platform::FarPtr{platform::kVideoSegment, 0}, font, kFontSheetBytes);
  platform::screenText().fontSheetAt(font);
  Setmode(kTextMode);
  text_x = 0;
  text_y = 0;
  text_c = 255;
}

void closefont() {
  if (!fontHeld) return;
  platform::freeMem(font, kFontSheetBytes);
  font = platform::kNil;
  fontHeld = false;
  platform::screenText().fontSheetAt(std::nullopt);
}

std::uint8_t fm(std::uint16_t w) {
  // Without a sheet, or past its end, every pixel is transparent.
  if (!fontHeld || w >= kFontSheetBytes) return 0;
  return platform::readByte(font, w);
}

void xyc(std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2) {
  text_x = x;
  text_y = y;
  text_c = c;
  text_c2 = c2;
}

void xy(std::uint16_t x, std::uint16_t y) {
  text_x = x;
  text_y = y;
}

void col(std::uint16_t c, std::uint16_t c2) {
  text_c = c;
  text_c2 = c2;
}

void printxyc(std::string_view s, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2) {
  const GlyphDrawer glyphs;
  std::uint16_t pen = x;
  for (const char character : s) {
    const auto ch = static_cast<std::uint8_t>(character);
    glyphs.draw(ch, pen, y, c, c2);
    // One column less than the width: neighbours share a column. Width 0 moves the pen back.
    pen = static_cast<std::uint16_t>(pen + fbredde[ch] - 1);
  }
}

void print(std::string_view s) {
  const GlyphDrawer glyphs;
  for (const char character : s) {
    const auto ch = static_cast<std::uint8_t>(character);
    if (text_x > kLastPrintColumn) newLine(0);
    glyphs.draw(ch, text_x, text_y, text_c, text_c2);
    text_x = static_cast<std::uint16_t>(text_x + fbredde[ch] - 1);
  }
}

void println(std::string_view s) {
  print(s);
  newLine(kLineStartColumn);
}

}  // namespace lbm
