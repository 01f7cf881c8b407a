// The bitmap font: the font sheet "lbm\FONT.LBM" held in memory, and text drawn glyph by glyph
// in a colour pair at a text position that moves on and wraps at the screen's edges.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "lbm/glyph_tables.h"
#include "platform/far_ptr.h"

namespace lbm {

inline constexpr std::uint16_t kFontSheetBytes = 64000;

void loadfont();
void closefont();
// Byte w of the font sheet: the pixel at column w mod 320, row w div 320.
std::uint8_t fm(std::uint16_t w);
void xyc(std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2);
void xy(std::uint16_t x, std::uint16_t y);
void col(std::uint16_t c, std::uint16_t c2);
// Draws s from (x, y) in the pair (c, c2); no wrapping, the text state is left alone.
void printxyc(std::string_view s, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2);
// Draws s at the text position in (text_c, text_c2), wrapping at the right edge to column 0.
void print(std::string_view s);
// print, then the text position moves to column 5 of the next line.
void println(std::string_view s);

// The sheet values that stand for the colour pair: kSecondColour is drawn in c2, kMainColour to
// kLastShade in c to c + 5. Glyph art uses these to be drawn in any pair.
inline constexpr std::uint8_t kSecondColour = 240;
inline constexpr std::uint8_t kMainColour = 241;
inline constexpr std::uint8_t kLastShade = 246;

// The colour a sheet value is drawn in with the pair (c, c2): 240 is c2, 241 to 246 are c to
// c + 5, every other value itself. A sheet value of 0 is never drawn.
std::uint8_t glyphColour(std::uint8_t sheetValue, std::uint16_t c, std::uint16_t c2);

// Draws glyphs from the font sheet into the frame buffer: the one way text reaches the screen.
// It takes the sheet and the frame buffer once, checked as wholes, so a string costs two checks
// rather than two for every pixel. Made for one drawing and let go: the sheet must stay held.
class GlyphDrawer {
 public:
  GlyphDrawer();
  // The glyph of `character` with its top-left corner at (x, y) in the pair (c, c2): for each of
  // its fbredde columns and 8 rows, the sheet byte at (fx + column) + 320 (fy + row), when not 0,
  // mapped through glyphColour and written as Plot writes it at (x + column, y + row).
  void draw(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2) const;

 private:
  std::span<const std::uint8_t> sheet_;  // empty without a sheet: every pixel is transparent
  std::span<std::uint8_t> frame_;
};

// Text state.
extern platform::FarPtr font;
extern bool fontHeld;
extern std::uint16_t text_x;
extern std::uint16_t text_y;
extern std::uint16_t text_c;
extern std::uint16_t text_c2;

void resetFont();

}  // namespace lbm
