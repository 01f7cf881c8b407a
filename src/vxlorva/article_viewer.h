// The article viewer: one entry's title in capitals and a page of up to 22 of its body lines,
// scrolled by line, by ten lines or to either end; Left and Right step to the neighbouring entries.
#pragma once

#include <cstdint>

namespace vxlorva {

// Shows the entry whose first body line is m; returns on Esc with choose the entry shown last.
void Vrael(std::int16_t m);
// Draws the text of line j from column 5 at pixel row i, glyph by glyph, with no wrapping.
void SkrivLinje(std::uint16_t i, std::uint16_t j);
void vraelprint(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2);

}  // namespace vxlorva
