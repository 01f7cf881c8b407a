// Each glyph of the font sheet as the drawer paints it: its eight rows of eight sheet values, the
// columns past its width cleared, and the mask of the pixels it draws (its values that are not 0).
// Each cell is made from the sheet when its glyph is first drawn after the sheet was loaded; only
// loadfont writes the sheet, and it lets the cells go.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lbm {

class GlyphCells {
 public:
  struct Cell {
    // Set by make; values and drawn only when inSheet (no other cell is drawn from them).
    std::array<std::uint64_t, 8> values;  // row k's sheet values, its first column lowest
    std::array<std::uint64_t, 8> drawn;   // 0xFF where row k draws a pixel
    bool inSheet;                         // every row lies in the sheet with eight bytes to spare
  };

  // The cell of `character` in `sheet`, the one the cells are made from while it is held.
  // Every cell is made again from the sheet (the sheet was let go or loaded anew).
  void forget() { made_.fill(false); }
  const Cell& of(std::uint8_t character, std::span<const std::uint8_t> sheet) {
    if (!made_[character]) make(character, sheet);
    return cells_[character];
  }

 private:
  void make(std::uint8_t character, std::span<const std::uint8_t> sheet);

  // Left unset until made (made_ says which are): the 35 KB are not cleared at every start.
  std::array<Cell, 256> cells_;
  std::array<bool, 256> made_{};
};

}  // namespace lbm
