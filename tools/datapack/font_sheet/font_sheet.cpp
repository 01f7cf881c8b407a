/*
 * Matches parsed glyph art against the font tables and places it on a sheet picture. The check and
 * the drawing both get a glyph's rectangle from cellOf, so they agree on where it belongs.
 * checkAgainstTables has to come back empty before makeSheet runs, because makeSheet indexes the
 * art by the table's width without testing it.
 */
#include "datapack/font_sheet/font_sheet.h"

#include "formats/glyph_tables.h"
#include "shared/title_art/interface_palette.h"

namespace font_sheet {

namespace {

struct Cell {
  std::uint8_t code;
  int left, top, width;
};

Cell cellOf(std::uint8_t code) { return Cell{code, lbm::fx[code], lbm::fy[code], lbm::fbredde[code]}; }

// Both ranges are half-open, so cells that only touch don't count: for left 10 with width 5
// against left 15, the test 15 < 10 + 5 fails.
bool overlap(const Cell& a, const Cell& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + lbm::kGlyphHeight &&
         b.top < a.top + lbm::kGlyphHeight;
}

std::string nameOf(std::uint8_t code) {
  if (code == ' ') return "space";
  if (code > ' ' && code < 127) return std::string(1, static_cast<char>(code));
  return "code " + std::to_string(code);
}

}  // namespace

std::vector<std::uint8_t> codesWithCells() {
  std::vector<std::uint8_t> codes;
  // A width of 1 or 0 marks a code that borrows a column of another cell, or draws nothing.
  for (const lbm::GlyphCell& cell : lbm::kGlyphCells) {
    if (cell.width > 1) codes.push_back(cell.code);
  }
  return codes;
}

std::vector<std::string> checkAgainstTables(const GlyphArt& art) {
  std::vector<std::string> faults;
  const std::vector<std::uint8_t> codes = codesWithCells();
  for (const std::uint8_t code : codes) {
    const auto found = art.glyphs.find(code);
    if (found == art.glyphs.end()) {
      faults.push_back("no art for " + nameOf(code));
      continue;
    }
    // The first row speaks for the whole glyph, since parseGlyphArt rejects rows of differing
    // width.
    const std::size_t width = found->second.rows.front().size();
    if (width != lbm::fbredde[code]) {
      faults.push_back("line " + std::to_string(found->second.line) + ": " + nameOf(code) + " is " +
                       std::to_string(width) + " wide, its cell " + std::to_string(lbm::fbredde[code]));
    }
    const Cell cell = cellOf(code);
    if (cell.left + cell.width > pbm::kScreenWidth || cell.top + lbm::kGlyphHeight > pbm::kScreenHeight) {
      faults.push_back("the cell of " + nameOf(code) + " lies off the sheet");
    }
    for (const std::uint8_t other : codes) {
      // Taking only higher codes reports a pair once and keeps a cell from being compared with
      // itself.
      if (other > code && overlap(cell, cellOf(other))) {
        faults.push_back("the cells of " + nameOf(code) + " and " + nameOf(other) + " overlap");
      }
    }
  }
  // The opposite direction: the loop above starts from the tables, so it can't notice art for a
  // code without a cell.
  for (const auto& [code, glyph] : art.glyphs) {
    if (lbm::fbredde[code] <= 1) {
      faults.push_back("line " + std::to_string(glyph.line) + ": " + nameOf(code) + " has no cell of its own");
    }
  }
  return faults;
}

pbm::Picture makeSheet(const GlyphArt& art) {
  pbm::Picture sheet;
  // The normal text colours that every title picture gives these indices. The program keeps only the
  // sheet's pixel values, so they show only while the sheet is on the screen at start-up.
  for (const pictures::InterfaceColour& c : pictures::kNormalText) sheet.setColour(c.index, c.colour);
  for (const auto& [code, glyph] : art.glyphs) {
    const Cell cell = cellOf(code);
    for (int row = 0; row < lbm::kGlyphHeight; ++row) {
      // The table's width drives the loop, so narrower art would be read past the end of its row.
      for (int column = 0; column < cell.width; ++column) {
        sheet.at(cell.left + column, cell.top + row) =
            glyph.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      }
    }
  }
  return sheet;
}

}  // namespace font_sheet
