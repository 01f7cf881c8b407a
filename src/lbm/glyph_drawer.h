// How one glyph of the font sheet reaches the frame buffer: the sheet values that stand for the
// colour pair, and the drawer that all text output (printxyc, print, the viewer's lines) goes
// through.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/glyph_tables.h"
#include "lbm/glyph_cells.h"
#include "platform/text_layer.h"

namespace lbm {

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
  // mapped through glyphColour and written as Plot writes it at (x + column, y + row). Each glyph
  // drawn is told to the machine's text layer, so the host knows the screen's text.
  void draw(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2) const;
  // The glyphs of `text` drawn one after another from (x, y), each where the one before left the
  // pen (x + width - 1), as draw draws each; the text layer is told of them at once.
  void drawRow(std::string_view text, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2) const;
  // Only what draw tells the text layer: for a glyph whose pixels are on the screen already, as
  // drawing it would leave them.
  void tell(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2) const;

 private:
  // The glyph's pixels, without telling the text layer.
  void paint(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2) const;

  std::span<const std::uint8_t> sheet_;  // empty without a sheet: every pixel is transparent
  std::span<std::uint8_t> frame_;
  platform::TextLayer* text_ = nullptr;
  GlyphCells* cells_ = nullptr;
};

}  // namespace lbm
