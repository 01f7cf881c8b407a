/*
 * Gathers a glyph's rows, 320 bytes apart in the sheet, into packed words and masks that
 * GlyphDrawer::paint merges into the frame.
 */
#include "lbm/glyph_cells.h"

#include <cstddef>
#include <cstring>

#include "formats/glyph_tables.h"

namespace lbm {

namespace {
constexpr std::uint32_t kSheetWidth = 320;
constexpr std::uint32_t kRowBytes = 8;
}  // namespace

void GlyphCells::make(std::uint8_t character, std::span<const std::uint8_t> sheet) {
  // Set even when the cell turns out not to be inSheet, so the bounds test is not repeated; paint
  // then goes row by row.
  made_[character] = true;
  Cell& cell = cells_[character];
  const std::uint32_t first = fx[character] + kSheetWidth * fy[character];
  const std::uint32_t last = first + kSheetWidth * (kGlyphHeight - 1);
  cell.inSheet = last + kRowBytes <= sheet.size();
  if (!cell.inSheet) return;
  const std::uint8_t width = fbredde[character];
  for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(kGlyphHeight); ++k) {
    std::uint8_t values[kRowBytes] = {};
    std::uint8_t drawn[kRowBytes] = {};
    // Columns from width on stay 0 in both arrays, so the merge keeps the frame's bytes there:
    // width 5 leaves bytes 5 to 7.
    for (std::uint32_t j = 0; j < kRowBytes && j < width; ++j) {
      values[j] = sheet[first + kSheetWidth * k + j];
      drawn[j] = values[j] != 0 ? 0xFF : 0;
    }
    std::memcpy(&cell.values[k], values, kRowBytes);
    std::memcpy(&cell.drawn[k], drawn, kRowBytes);
  }
}

}  // namespace lbm
