// The font sheet: every glyph of the art placed in the cell that the font tables give it, on a
// 320 x 200 picture with the text colours in its colour map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datapack/font_sheet/glyph_art.h"
#include "shared/pbm/pbm_writer.h"

namespace font_sheet {

// The codes that have a cell of their own: every other code draws a column of another cell.
std::vector<std::uint8_t> codesWithCells();

// Every code with a cell needs art as wide as its cell, and art for any other code is a mistake;
// each fault is one message. No message: the art fits the tables.
std::vector<std::string> checkAgainstTables(const GlyphArt& art);

// The sheet picture. The art must have passed checkAgainstTables.
pbm::Picture makeSheet(const GlyphArt& art);

}  // namespace font_sheet
