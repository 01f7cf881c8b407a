// How the subject index's keys move its selection, in entry numbers: entry lines of every kind
// counted from 0, with `subjects` the number of the closing entry line. The index itself and every
// reader of a volume from outside the program (the catalogue of the volumes, which finds the keys
// that reach an entry) take the selection from these functions alone.
#pragma once

#include <cstdint>

namespace vxlorva {

inline constexpr std::int16_t kIndexPageSteps = 10;
inline constexpr std::uint16_t kIndexPgUpTop = 10;  // PgUp from this entry or above jumps to entry 1

// The selection when a volume's index opens: one step down from entry 0.
inline constexpr std::uint16_t kIndexOpeningFrom = 0;

// One step up from `choose`. `isHeading(entry)` is asked about the entry just above only. A step
// passes over one heading, and is undone where that would land on entry 0 or next to it.
template <class IsHeading>
constexpr std::uint16_t selectionAbove(std::uint16_t choose, IsHeading isHeading) {
  if (choose == 0) return choose;
  const auto above = static_cast<std::uint16_t>(choose - 1);
  if (!isHeading(above)) return above;
  if (above < 2) return choose;
  return static_cast<std::uint16_t>(above - 1);
}

// One step down from `choose`. `isHeading(entry)` is asked about the entry just below only. A step
// passes over one heading, and is undone where it would reach the closing entry line.
template <class IsHeading>
constexpr std::uint16_t selectionBelow(std::uint16_t choose, std::uint16_t subjects, IsHeading isHeading) {
  if (choose + 1 >= subjects) return choose;
  const auto below = static_cast<std::uint16_t>(choose + 1);
  if (!isHeading(below)) return below;
  if (below + 2 > subjects) return choose;
  return static_cast<std::uint16_t>(below + 1);
}

// PgUp from `choose` jumps straight to entry 1 (else it makes ten steps up).
constexpr bool pageUpJumpsToFirst(std::uint16_t choose) { return choose <= kIndexPgUpTop; }
// PgDn from `choose` jumps straight to the last entry before the closing line (else it makes ten
// steps down). Below ten entries the unsigned difference wraps to a large number: ten steps are made.
constexpr bool pageDownJumpsToLast(std::uint16_t choose, std::uint16_t subjects) {
  return choose >= static_cast<std::uint16_t>(subjects - kIndexPageSteps);
}
// Where Home and End (and the jumps of PgUp and PgDn) put the selection.
constexpr std::uint16_t firstSelection() { return 1; }
constexpr std::uint16_t lastSelection(std::uint16_t subjects) { return static_cast<std::uint16_t>(subjects - 1); }

// The index window shows the rows of entries x to y - 1; a volume's index opens with entries 0 to
// 22. After every key the window keeps one row above and one below the selection: it moves down
// until the selection is above its last row (it stops with the closing entry line last), then up
// until the selection is below its first row (it stops at x = -1, entry 0 then the first row
// shown). True when it moved. The window after a key depends only on the window before and the
// selection, and a window kept around a selection stays where it is.
inline constexpr std::int16_t kIndexOpeningTop = 0;
inline constexpr std::int16_t kIndexRowsShown = 23;
constexpr bool keepWindowAround(std::uint16_t choose, std::uint16_t subjects, std::int16_t& x, std::int16_t& y) {
  bool moved = false;
  while (choose >= y - 1 && y - 1 < subjects) {
    ++x;
    ++y;
    moved = true;
  }
  while (choose <= x && x > -1) {
    --x;
    --y;
    moved = true;
  }
  return moved;
}

}  // namespace vxlorva
