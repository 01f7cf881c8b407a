/*
 * Packs a clicked row into one number for the page, unpacks that number when it comes back, and
 * turns the row into key presses. The reader may have moved in between, so the row is checked
 * against the current place before any key is given.
 */
#include "host/browser/chosen_row.h"

#include "formats/menu_rows.h"

namespace host {

namespace {

using Screen = formats::ReaderPlace::Screen;
using catalogue::PathKey;

constexpr int kEntryBits = 16;
constexpr int kEntryMask = 0xFFFF;

bool isMenuRow(int row) { return row >= 1 && row <= formats::noptions; }

}  // namespace

// Menu row 3 gives 3, and entry 5 of that row's volume gives 3 * 65536 + 5 = 196613, so the two
// kinds never share a code.
int chosenRowCode(const ChosenRow& row) {
  return row.screen == Screen::menu ? row.menuRow : row.menuRow << kEntryBits | row.entry;
}

std::optional<ChosenRow> chosenRowOf(int code) {
  if (isMenuRow(code)) return ChosenRow{Screen::menu, static_cast<std::uint16_t>(code), 0};
  // A code past the last menu row but below 65536 gives menu row 0 here and is refused.
  const int menuRow = code >> kEntryBits;
  if (code < 0 || !isMenuRow(menuRow)) return std::nullopt;
  return ChosenRow{Screen::index, static_cast<std::uint16_t>(menuRow), static_cast<std::uint16_t>(code & kEntryMask)};
}

std::optional<std::vector<PathKey>> keysForChosenRow(const ChosenRow& row, const formats::ReaderPlace& place,
                                                     const catalogue::Volume* volume) {
  if (row.screen != place.screen || row.menuRow < 1 || row.menuRow > formats::noptions) return std::nullopt;
  if (row.screen == Screen::menu) {
    if (row.menuRow == place.menuRow) return std::vector<PathKey>{PathKey::enter};
    const PathKey step = row.menuRow > place.menuRow ? PathKey::down : PathKey::up;
    const int steps = row.menuRow > place.menuRow ? row.menuRow - place.menuRow : place.menuRow - row.menuRow;
    return std::vector<PathKey>(static_cast<std::size_t>(steps), step);
  }
  // The entry's bound is tested here because the entry is read by index just below.
  if (row.screen != Screen::index || row.menuRow != place.menuRow || volume == nullptr ||
      volume->menuRow != place.menuRow || row.entry >= volume->entries.size()) {
    return std::nullopt;
  }
  const catalogue::Entry& entry = volume->entries[row.entry];
  if (entry.kind == catalogue::EntryKind::heading || entry.closing) return std::nullopt;
  if (row.entry == place.entry) return std::vector<PathKey>{PathKey::enter};
  return catalogue::indexKeysTowards(*volume, place.entry, row.entry);
}

}  // namespace host
