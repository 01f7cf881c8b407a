// The bitmap font: the font sheet "lbm\FONT.LBM" held in memory, and text drawn glyph by glyph
// in a colour pair at a text position that moves on and wraps at the screen's edges.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "formats/glyph_tables.h"
#include "lbm/glyph_drawer.h"
#include "lbm/lbm_state.h"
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

// The text state (lbm_state.h) by its members' names.
inline platform::FarPtr& font = moduleState.font;
inline bool& fontHeld = moduleState.fontHeld;
inline std::uint16_t& text_x = moduleState.text_x;
inline std::uint16_t& text_y = moduleState.text_y;
inline std::uint16_t& text_c = moduleState.text_c;
inline std::uint16_t& text_c2 = moduleState.text_c2;
inline std::unique_ptr<DrawnRows>& drawnRows = moduleState.drawnRows;
inline std::unique_ptr<GlyphCells>& glyphCells = moduleState.glyphCells;

}  // namespace lbm
