// The font's glyph art as the authors keep it: readable text, one block of rows per character, in
// symbols that a legend maps to glyph colour codes.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace font_sheet {

// The art of one glyph: rows from the top, each a row of sheet values (0 or a glyph colour code).
struct Glyph {
  std::uint8_t code = 0;
  int line = 0;  // where its block starts in the art file, for messages
  std::vector<std::vector<std::uint8_t>> rows;
};

struct GlyphArt {
  std::map<char, std::uint8_t> legend;
  std::map<std::uint8_t, Glyph> glyphs;  // by character code
};

// A fault in the art file, with the line it was found on.
class ArtError : public std::runtime_error {
 public:
  ArtError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Reads the art file's text. Every block must have `rowsPerGlyph` rows of one width, in symbols of
// the legend; a character may have one block only.
GlyphArt parseGlyphArt(std::string_view text, int rowsPerGlyph);

}  // namespace font_sheet
