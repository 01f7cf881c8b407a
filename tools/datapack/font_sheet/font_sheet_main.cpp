// vxl-font-sheet ART OUTPUT: turns the glyph art into the font sheet picture.
#include <fstream>
#include <iostream>
#include <sstream>

#include "datapack/font_sheet/font_sheet.h"
#include "formats/glyph_tables.h"

// Returns 2 for a wrong call and 1 for an unreadable art file, art that doesn't fit the tables, or
// an exception.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vxl-font-sheet GLYPH-ART OUTPUT.LBM\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "vxl-font-sheet: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const font_sheet::GlyphArt art = font_sheet::parseGlyphArt(text.str(), lbm::kGlyphHeight);
    // The faults are all printed before giving up, so one run shows everything to correct;
    // makeSheet must not run while there is any.
    const std::vector<std::string> faults = font_sheet::checkAgainstTables(art);
    for (const std::string& fault : faults) std::cerr << argv[1] << ": " << fault << "\n";
    if (!faults.empty()) return 1;
    pbm::writePbmFile(argv[2], font_sheet::makeSheet(art));
  } catch (const std::exception& error) {
    std::cerr << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
