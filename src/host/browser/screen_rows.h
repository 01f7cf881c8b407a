// The rows of the topic menu and of the subject index as the program draws them: each row's code
// (which names the menu row, or the index's volume and entry), its text and where it stands on the screen, for the
// page's list of them (which a screen reader reads and a click or a tap on the canvas finds its row in).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

namespace host {

struct ScreenRow {
  int code = 0;                     // what the page hands back when it is clicked (chosen_row.h)
  std::vector<std::uint16_t> tops;  // the top pixel row of each 8-pixel line its text takes
  std::string text;                 // code page 437, as drawn
  bool selected = false;
};

// The topic menu's ten rows with `selected` marked.
std::vector<ScreenRow> menuRows(std::uint16_t selected);

// The index's rows for the window of entries x to y - 1 (x is -1 at the top) with `choose`
// selected: each entry's name from row 8 down, a name wider than the screen going on at the next
// line's start and pushing the rows below it down, as the text output wraps it.
std::vector<ScreenRow> indexRows(const catalogue::Volume& volume, std::int16_t x, std::int16_t y, std::uint16_t choose);

// The list as the page takes it: a line naming the list, then a line for each row: "*" before the
// selected row and " " before the others, its code, its tops separated by commas, a space and its
// text in UTF-8.
std::string pageListLines(std::string_view name, const std::vector<ScreenRow>& rows);

}  // namespace host
