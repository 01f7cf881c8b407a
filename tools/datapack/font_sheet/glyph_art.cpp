/*
 * Reads the art text in one pass, splitting it into lines and turning them into legend entries and
 * glyph blocks. Symbols are translated as their row is read, so a legend line has to come before
 * the first glyph that uses it. The first fault throws ArtError, and no partial result is
 * returned.
 */
#include "datapack/font_sheet/glyph_art.h"

#include <sstream>

namespace font_sheet {

namespace {

constexpr std::string_view kLegend = "legend";
constexpr std::string_view kGlyph = "glyph";

// Applied only between blocks: inside a block, a line starting with '#' is read as a row of
// symbols.
bool isComment(std::string_view line) { return line.empty() || line.front() == '#'; }

std::vector<std::string> words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

bool isGlyphColourCode(int value) { return value == 0 || (value >= 240 && value <= 246); }

void addLegend(GlyphArt& art, const std::vector<std::string>& w, int line) {
  if (w.size() < 3 || w[1].size() != 1) throw ArtError(line, "a legend line is: legend SYMBOL CODE [words]");
  // -1 lies outside the accepted codes, so text that std::stoi refuses ends in the same message as
  // a wrong number.
  int code = -1;
  try {
    code = std::stoi(w[2]);
  } catch (const std::exception&) {
  }
  if (!isGlyphColourCode(code)) throw ArtError(line, "legend code must be 0 or 240 to 246, not " + w[2]);
  if (!art.legend.emplace(w[1][0], static_cast<std::uint8_t>(code)).second) {
    throw ArtError(line, std::string("symbol '") + w[1][0] + "' is in the legend twice");
  }
}

std::uint8_t glyphCode(std::string_view name, int line) {
  // Splitting on whitespace would lose a literal space, so that glyph goes by a name.
  if (name == "space") return ' ';
  if (name.size() != 1)
    throw ArtError(line, "a glyph line names one character (or \"space\"), not " + std::string(name));
  return static_cast<std::uint8_t>(name.front());
}

}  // namespace

GlyphArt parseGlyphArt(std::string_view text, int rowsPerGlyph) {
  std::vector<std::string_view> lines;
  // With `<=`, text that ends in a newline yields one last empty line, which is skipped between
  // blocks and reported as a missing row inside one.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }

  GlyphArt art;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    if (isComment(lines[i])) continue;
    const std::vector<std::string> w = words(lines[i]);
    if (w.front() == kLegend) {
      addLegend(art, w, lineNumber);
      continue;
    }
    if (w.front() != kGlyph || w.size() != 2) {
      throw ArtError(lineNumber, "expected \"glyph X\" or \"legend SYMBOL CODE\", found: " + std::string(lines[i]));
    }
    Glyph glyph{glyphCode(w[1], lineNumber), lineNumber, {}};
    for (int row = 0; row < rowsPerGlyph; ++row) {
      ++i;
      const int rowLine = static_cast<int>(i) + 1;
      // No row is empty, so an empty line means the block ended early.
      if (i >= lines.size() || lines[i].empty()) {
        throw ArtError(rowLine, "the glyph " + w[1] + " has fewer than " + std::to_string(rowsPerGlyph) + " rows");
      }
      const std::string_view symbols = lines[i];
      // The first row sets the width that the later ones must match.
      if (!glyph.rows.empty() && symbols.size() != glyph.rows.front().size()) {
        throw ArtError(rowLine, "the rows of the glyph " + w[1] + " differ in width");
      }
      std::vector<std::uint8_t> values;
      for (const char symbol : symbols) {
        const auto found = art.legend.find(symbol);
        if (found == art.legend.end())
          throw ArtError(rowLine, std::string("symbol '") + symbol + "' is not in the legend");
        values.push_back(found->second);
      }
      glyph.rows.push_back(std::move(values));
    }
    if (!art.glyphs.emplace(glyph.code, glyph).second) throw ArtError(lineNumber, "a second glyph " + w[1]);
  }
  return art;
}

}  // namespace font_sheet
