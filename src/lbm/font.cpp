#include "lbm/font.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>

#include "formats/text_extent.h"
#include "lbm/drawn_rows.h"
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
  closefont();        // a second load replaces the sheet rather than leaking it
  drawnRows.reset();  // rows drawn from another sheet
  glyphCells.reset();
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
  glyphCells.reset();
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
  // Each glyph one column less than its width after the one before: neighbours share a column,
  // and width 0 moves the pen back.
  GlyphDrawer().drawRow(s, x, y, c, c2);
}

namespace {

// Where the glyphs of a text land when print keeps them all on the pen's row: the columns they
// cover (a glyph of width 0 moves the pen back, so the next may start left of the first) and the
// pen after them.
struct OneRow {
  std::uint16_t first = 0;
  std::uint16_t last = 0;  // one past the last column covered
  std::uint16_t pen = 0;
  bool everyGlyphShown = true;  // no glyph of width 0
};

std::optional<OneRow> oneRow(std::string_view s, std::uint16_t x) {
  OneRow row{.first = x, .last = x, .pen = x};
  for (const char character : s) {
    if (row.pen > kLastPrintColumn) return std::nullopt;
    const std::uint8_t width = fbredde[static_cast<std::uint8_t>(character)];
    if (width > 0) {
      row.first = std::min(row.first, row.pen);
      row.last = std::max(row.last, static_cast<std::uint16_t>(row.pen + width));
    } else {
      row.everyGlyphShown = false;
    }
    row.pen = static_cast<std::uint16_t>(row.pen + width - 1);
  }
  return row;
}

// Draws s as print does when it stays on the pen's row, which lies whole on the screen; a row
// drawn again over the band it left is only told to the text layer.
void printOnOneRow(std::string_view s, const OneRow& placed) {
  // Left unset, as make_unique_for_overwrite would (which the browser build's C++ library lacks).
  if (!drawnRows) drawnRows = std::unique_ptr<DrawnRows>(new DrawnRows);
  const DrawnRows::Row row{
      .text = s, .x = text_x, .y = text_y, .c = text_c, .c2 = text_c2, .first = placed.first, .last = placed.last};
  const auto band =
      platform::memoryBytes(platform::FarPtr{platform::kVideoSegment, 0}, std::uint32_t{kScreenWidth} * kScreenHeight)
          .subspan(std::size_t{kScreenWidth} * text_y, DrawnRows::kBandBytes);
  const bool unchanged = drawnRows->unchanged(row, band);
  if (unchanged && placed.everyGlyphShown &&
      platform::screenText().reopen(s, text_x, text_y, static_cast<std::uint8_t>(text_c),
                                    static_cast<std::uint8_t>(text_c2), placed.last, placed.pen)) {
    text_x = placed.pen;
    return;
  }
  // Drawn, or only told to the text layer glyph by glyph when the pixels are there already.
  const GlyphDrawer glyphs;
  if (unchanged) {
    for (const char character : s) {
      const auto ch = static_cast<std::uint8_t>(character);
      glyphs.tell(ch, text_x, text_y, text_c, text_c2);
      text_x = static_cast<std::uint16_t>(text_x + fbredde[ch] - 1);
    }
  } else {
    glyphs.drawRow(s, text_x, text_y, text_c, text_c2);
    drawnRows->remember(row, band);
  }
  text_x = placed.pen;
}

}  // namespace

void print(std::string_view s) {
  if (fontHeld && text_y + kGlyphHeight <= kScreenHeight) {
    if (const auto placed = oneRow(s, text_x)) {
      printOnOneRow(s, *placed);
      return;
    }
  }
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
