// How far a text reaches across the screen in the bitmap font. The text output's row wrap and the
// volume checker measure with these, and rightmostColumn moves the pen as the viewer's line
// drawing does, so a volume the checker passes is drawn within the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/glyph_tables.h"

namespace lbm {

inline constexpr long kLastScreenColumn = 319;
// `print` starts a new row before a glyph whose pen lies right of this column: a glyph started
// there, at most 8 columns wide, still ends by column 319.
inline constexpr std::uint16_t kLastPrintColumn = 312;

// The rightmost screen column that drawing `text` glyph by glyph from `startColumn` covers, with
// no wrapping: each glyph covers fbredde columns from the pen, and the 16-bit pen then moves by
// fbredde - 1 (so a width-0 glyph moves it one pixel left, wrapping below 0). -1 when no glyph
// covers a column.
constexpr long rightmostColumn(std::span<const std::uint8_t> text, std::uint16_t startColumn) {
  std::uint16_t pen = startColumn;
  long rightmost = -1;
  for (std::uint8_t code : text) {
    const std::uint8_t width = fbredde[code];
    if (width > 0) {
      const long last = static_cast<long>(pen) + width - 1;
      if (last > rightmost) rightmost = last;
    }
    pen = static_cast<std::uint16_t>(pen + width - 1);
  }
  return rightmost;
}

// The number of leading bytes of `text` that `print` from column `startColumn` keeps on the
// current row; text.size() when the whole text fits on it.
constexpr std::size_t bytesOnFirstPrintRow(std::span<const std::uint8_t> text, std::uint16_t startColumn) {
  std::uint16_t pen = startColumn;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pen > kLastPrintColumn) return i;
    pen = static_cast<std::uint16_t>(pen + fbredde[text[i]] - 1);
  }
  return text.size();
}

}  // namespace lbm
