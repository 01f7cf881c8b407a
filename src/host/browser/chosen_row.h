// A row of the topic menu or of the subject index that the page's user clicked or tapped: the
// first click on a row selects it, and one on the selected row opens it, by the program's own keys
// (Up, Down, PgUp, PgDn, Home and End, then Enter), as if the user had typed them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/reader_place.h"

namespace host {

struct ChosenRow {
  formats::ReaderPlace::Screen screen = formats::ReaderPlace::Screen::menu;
  std::uint16_t menuRow = 0;  // the menu row, or the one that opened the index's volume
  std::uint16_t entry = 0;    // the index's entry
};

// The code the page hands back for a row: a menu row's number, or for an index entry the menu row
// of its volume times 65536 plus the entry's number.
int chosenRowCode(const ChosenRow& row);
// The row a code from the page names; nothing for -1 (no row chosen) or a code that names none.
std::optional<ChosenRow> chosenRowOf(int code);

// The keys that act on `row` from `place`: those that select it (the fewest that never pass it, so
// that the screen moves as it does for Up or Down typed), or Enter when it is selected already. Nothing when the reader
// is no longer on the row's screen, or the row is one the keys never select (a heading, the closing entry line, an
// entry out of reach). `volume` is the open volume (for an index entry).
std::optional<std::vector<catalogue::PathKey>> keysForChosenRow(const ChosenRow& row, const formats::ReaderPlace& place,
                                                                const catalogue::Volume* volume);

}  // namespace host
