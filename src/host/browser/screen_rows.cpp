/*
 * Works out where the menu's and the index's rows stand on the screen and writes them as text for
 * the page. Menu tops come from a formula, while index tops come from walking each name glyph by
 * glyph, since a wrapped name moves all rows after it. The row codes are made by chosenRowCode, so
 * a click can be turned back into its row.
 */
#include "host/browser/screen_rows.h"

#include <algorithm>

#include "formats/glyph_tables.h"
#include "formats/menu_rows.h"
#include "formats/text_extent.h"
#include "host/browser/chosen_row.h"

namespace host {

namespace {

constexpr std::uint16_t kRowHeight = lbm::kGlyphHeight;
constexpr std::uint16_t kMenuRowsAbove = 37;  // menu row k has its top at 37 + 8 k
constexpr std::uint16_t kIndexFirstTop = 8;
constexpr std::uint16_t kLineStartColumn = 5;  // where a line begins after the one before ends
constexpr std::uint16_t kLastLineTop = 192;    // a line below it starts again at the top

// The text position's row after moving one line down.
std::uint16_t nextLineTop(std::uint16_t top) {
  // From 184 the next top is 192; from 192 it would be 200, so it becomes 0.
  const auto next = static_cast<std::uint16_t>(top + kRowHeight);
  return next > kLastLineTop ? 0 : next;
}

}  // namespace

std::vector<ScreenRow> menuRows(std::uint16_t selected) {
  std::vector<ScreenRow> rows;
  for (std::uint16_t row = 1; row <= formats::noptions; ++row) {
    rows.push_back({chosenRowCode({formats::ReaderPlace::Screen::menu, row, 0}),
                    {static_cast<std::uint16_t>(kMenuRowsAbove + kRowHeight * row)},
                    std::string(formats::options[row]),
                    row == selected});
  }
  return rows;
}

std::vector<ScreenRow> indexRows(const catalogue::Volume& volume, std::int16_t x, std::int16_t y,
                                 std::uint16_t choose) {
  std::vector<ScreenRow> rows;
  // The window may reach past the last entry, so a short volume gives fewer rows.
  const int end = std::min<int>(y, static_cast<int>(volume.entries.size()));
  std::uint16_t top = kIndexFirstTop;
  for (int k = std::max<int>(x, 0); k < end; ++k) {
    const catalogue::Entry& entry = volume.entries[static_cast<std::size_t>(k)];
    ScreenRow row{chosenRowCode({formats::ReaderPlace::Screen::index, volume.menuRow, entry.number}),
                  {top},
                  entry.name,
                  entry.number == choose};
    std::uint16_t column = kLineStartColumn;
    for (const char byte : entry.name) {
      // Tested before each glyph, so one that starts exactly at the last print column stays on
      // this line.
      if (column > lbm::kLastPrintColumn) {
        column = 0;
        top = nextLineTop(top);
        row.tops.push_back(top);
      }
      // Each glyph advances by its table width less one. The unsigned cast keeps bytes above 127
      // from becoming negative indexes.
      column = static_cast<std::uint16_t>(column + lbm::fbredde[static_cast<std::uint8_t>(byte)] - 1);
    }
    top = nextLineTop(top);
    rows.push_back(std::move(row));
  }
  return rows;
}

// A selected row with code 196613 and tops 8 and 16 becomes "*196613 8,16 " and its text.
std::string pageListLines(std::string_view name, const std::vector<ScreenRow>& rows) {
  std::string lines = std::string(name) + '\n';
  for (const ScreenRow& row : rows) {
    lines += row.selected ? '*' : ' ';
    lines += std::to_string(row.code);
    for (std::size_t i = 0; i < row.tops.size(); ++i) lines += (i == 0 ? ' ' : ',') + std::to_string(row.tops[i]);
    lines += ' ' + catalogue::utf8Of(row.text) + '\n';
  }
  return lines;
}

}  // namespace host
