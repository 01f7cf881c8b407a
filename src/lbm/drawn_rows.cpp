/*
 * Keeps the last row drawn in each slot, packed to its covered columns, and compares it with the
 * frame later to spare a redraw.
 */
#include "lbm/drawn_rows.h"

#include <algorithm>
#include <cstring>

namespace lbm {

bool DrawnRows::unchanged(const Row& row, std::span<const std::uint8_t> band) const {
  const Kept& kept = kept_[slotOf(row.y)];
  // Frame rows 8 to 15 share slot 1, so y itself must match too.
  if (!kept.held || kept.x != row.x || kept.y != row.y || kept.c != row.c || kept.c2 != row.c2 ||
      kept.first != row.first || kept.last != row.last || kept.text != row.text || band.size() != kBandBytes) {
    return false;
  }
  const std::size_t width = row.last - row.first;
  for (std::size_t line = 0; line < kRows; ++line) {
    if (std::memcmp(band.data() + line * kWidth + row.first, kept.band.data() + line * width, width) != 0) return false;
  }
  return true;
}

void DrawnRows::remember(const Row& row, std::span<const std::uint8_t> band) {
  Kept& kept = kept_[slotOf(row.y)];
  // A row that fails these bounds still empties its slot, and width below cannot wrap.
  kept.held = band.size() == kBandBytes && row.first <= row.last && row.last <= kWidth;
  if (!kept.held) return;
  kept.text.assign(row.text);
  kept.x = row.x;
  kept.y = row.y;
  kept.c = row.c;
  kept.c2 = row.c2;
  kept.first = row.first;
  kept.last = row.last;
  const std::size_t width = row.last - row.first;
  for (std::size_t line = 0; line < kRows; ++line) {
    std::memcpy(kept.band.data() + line * width, band.data() + line * kWidth + row.first, width);
  }
}

}  // namespace lbm
