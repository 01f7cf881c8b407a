/*
 * Measures, shortens and draws text from the glyph tables. Measuring and drawing step the pen
 * alike, so a width found by textWidth holds for what draw puts on the overlay.
 */
#include "host/core/overlay/overlay_text.h"

#include "formats/glyph_tables.h"

namespace host {

namespace {
constexpr int kSheetWidth = 320;
}  // namespace

int textWidth(std::string_view cp437) {
  int pen = 0;
  int right = 0;
  for (const char c : cp437) {
    const int width = lbm::fbredde[static_cast<std::uint8_t>(c)];
    // Two glyphs 6 columns wide reach column 6 and then 5 + 6 = 11, while the pen ends at 10.
    if (width > 0 && pen + width > right) right = pen + width;
    pen += width - 1;
  }
  return right;
}

std::string fittedText(std::string_view cp437, int width) {
  if (textWidth(cp437) <= width) return std::string(cp437);
  // The dots are measured with the text at each cut, and spaces left at the end go too, so that
  // the dots follow a word.
  std::string text(cp437);
  while (!text.empty() && textWidth(text + "...") > width) text.pop_back();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text + "...";
}

OverlayText::OverlayText(std::vector<std::uint8_t> sheet) : sheet_(std::move(sheet)) {
  // A sheet of another size counts as none: draw then moves the pen but lays no pixel.
  if (sheet_.size() != kFontSheetBytes) sheet_.clear();
}

int OverlayText::draw(Overlay& overlay, std::string_view cp437, int x, int y, OverlayColour main,
                      OverlayColour second) const {
  int pen = x;
  for (const char c : cp437) {
    const auto code = static_cast<std::uint8_t>(c);
    const int width = lbm::fbredde[code];
    for (int column = 0; column < width && hasFont(); ++column) {
      for (int row = 0; row < lbm::kGlyphHeight; ++row) {
        const std::size_t at = static_cast<std::size_t>(lbm::fx[code] + column) +
                               static_cast<std::size_t>(kSheetWidth) * static_cast<std::size_t>(lbm::fy[code] + row);
        const std::uint8_t value = at < sheet_.size() ? sheet_[at] : 0;
        if (value == 0) continue;
        overlay.blend(pen + column, y + row, value == lbm::kSecondColour ? second : main);
      }
    }
    pen += width - 1;
  }
  return pen;
}

}  // namespace host
