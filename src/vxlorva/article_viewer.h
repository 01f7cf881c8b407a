// The article viewer: one entry's title in capitals and a page of up to 22 of its body lines,
// scrolled by line, by ten lines or to either end; Left and Right step to the neighbouring entries.
#pragma once

#include <cstdint>
#include <string>

namespace vxlorva {

// Shows the entry whose first body line is m; returns on Esc with choose the entry shown last,
// tast 0 and the picture painted again without text.
void Vrael(std::int16_t m);
// Draws the text of line j from column 5 at pixel row i, glyph by glyph, with no wrapping:
// columns past 319 land on the following pixel rows.
void SkrivLinje(std::uint16_t i, std::uint16_t j);
// One glyph with its top-left corner at (x, y) in the colour pair (c, c2).
void vraelprint(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2);

// The state of the open viewer, shared by its redraw, its keys and its entry steps.
struct ArticleView {
  std::int16_t m = 0;  // the current entry's first body line
  std::int32_t x = 1;  // the page: body lines x to y, counted from 1
  std::int32_t y = 22;
  std::uint16_t b1 = 0;  // the first body line, as the last redraw found it
  std::uint16_t b2 = 0;  // the entry line that ends the body
  std::uint16_t c1 = 0;  // the number of body lines
  std::string s;         // the entry name, at most 50 bytes
  std::string t;         // the entry title: s in capitals

  void redraw();
  // The next or previous normal or hidden entry, passing over headings; on success choose is
  // its number and its first page is current. On failure nothing changes.
  void nextthingue();
  void prevthingue();
  // Acts on one key; false when the key leaves the viewer.
  bool actOn(std::uint16_t key);
};

}  // namespace vxlorva
