// Text on the overlay in the program's own font: the glyphs of the font sheet the program holds,
// placed by the same glyph tables as the program's text, in the host's own colours rather than the
// title picture's palette, so the host's lines read the same over every picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/overlay/overlay.h"

namespace host {

// The font sheet's size: 320 x 200 pixels, a byte each.
inline constexpr std::size_t kFontSheetBytes = 64000;

// How wide text is drawn from a pen: the columns from the pen to the right edge of its last glyph
// (each glyph moves the pen one column less than its width, so neighbours share a column).
int textWidth(std::string_view cp437);
// The text cut, with "..." at its end, to be at most `width` columns wide.
std::string fittedText(std::string_view cp437, int width);

class OverlayText {
 public:
  // The 64,000 bytes of the font sheet (320 x 200, a byte a pixel); with no sheet no glyph is drawn.
  explicit OverlayText(std::vector<std::uint8_t> sheet = {});
  bool hasFont() const { return !sheet_.empty(); }

  // Draws the glyphs of `cp437` from the pen (x, y), their top row at y: the sheet's main colour
  // and its shades in `main`, its second colour in `second`. The pen after the text.
  int draw(Overlay& overlay, std::string_view cp437, int x, int y, OverlayColour main, OverlayColour second) const;

 private:
  std::vector<std::uint8_t> sheet_;
};

}  // namespace host
