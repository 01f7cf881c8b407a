// The glyph tables of the bitmap font: for every character code, the width of its glyph and the
// sheet column and row of its top-left corner. The font sheet tool, the text output and the volume
// checker all read these, so the sheet and the drawing can never disagree.
#pragma once

#include <array>
#include <cstdint>

namespace lbm {

struct GlyphCell {
  std::uint8_t code;
  std::uint8_t width;
  std::uint8_t column;
  std::uint8_t row;
};

// The codes 32 to 126. Every other code draws column 0, rows 0 to 7, with width 1.
// Laid out by hand: one glyph a line, in code order.
// clang-format off
inline constexpr std::array<GlyphCell, 95> kGlyphCells{{
    {32, 5, 39, 50},
    {33, 3, 167, 30},
    {34, 5, 4, 31},
    {35, 8, 10, 30},
    {36, 7, 63, 30},
    {37, 8, 19, 31},
    {38, 8, 158, 30},
    {39, 3, 112, 31},
    {40, 4, 36, 32},
    {41, 4, 41, 32},
    {42, 8, 134, 30},
    {43, 7, 95, 30},
    {44, 4, 116, 30},
    {45, 6, 67, 20},
    {46, 3, 121, 30},
    {47, 7, 28, 31},
    {48, 6, 60, 20},
    {49, 5, 74, 20},
    {50, 6, 4, 20},
    {51, 6, 11, 20},
    {52, 6, 18, 20},
    {53, 6, 25, 20},
    {54, 6, 32, 20},
    {55, 6, 39, 20},
    {56, 6, 46, 20},
    {57, 6, 53, 20},
    {58, 3, 130, 30},
    {59, 4, 125, 30},
    {60, 1, 0, 30},
    {61, 6, 143, 30},
    {62, 1, 0, 30},
    {63, 7, 46, 30},
    {64, 8, 54, 30},
    {65, 6, 0, 0},
    {66, 6, 7, 0},
    {67, 5, 14, 0},
    {68, 6, 20, 0},
    {69, 6, 27, 0},
    {70, 6, 34, 0},
    {71, 6, 41, 0},
    {72, 6, 48, 0},
    {73, 5, 55, 0},
    {74, 7, 61, 0},
    {75, 6, 69, 0},
    {76, 5, 76, 0},
    {77, 7, 82, 0},
    {78, 6, 90, 0},
    {79, 6, 97, 0},
    {80, 6, 104, 0},
    {81, 6, 111, 0},
    {82, 6, 118, 0},
    {83, 6, 125, 0},
    {84, 7, 132, 0},
    {85, 6, 140, 0},
    {86, 7, 147, 0},
    {87, 7, 155, 0},
    {88, 7, 163, 0},
    {89, 7, 171, 0},
    {90, 6, 179, 0},
    {91, 5, 83, 30},
    {92, 8, 103, 30},
    {93, 5, 89, 30},
    {94, 0, 0, 30},
    {95, 7, 150, 30},
    {96, 1, 0, 30},
    {97, 6, 0, 10},
    {98, 6, 7, 10},
    {99, 5, 14, 10},
    {100, 6, 19, 10},
    {101, 6, 26, 10},
    {102, 5, 33, 10},
    {103, 6, 39, 10},
    {104, 6, 46, 10},
    {105, 3, 53, 10},
    {106, 5, 57, 10},
    {107, 6, 63, 10},
    {108, 3, 70, 10},
    {109, 7, 74, 10},
    {110, 6, 82, 10},
    {111, 6, 89, 10},
    {112, 6, 96, 10},
    {113, 6, 103, 10},
    {114, 6, 110, 10},
    {115, 6, 117, 10},
    {116, 5, 124, 10},
    {117, 6, 130, 10},
    {118, 7, 137, 10},
    {119, 7, 145, 10},
    {120, 5, 153, 10},
    {121, 6, 159, 10},
    {122, 6, 166, 10},
    {123, 5, 71, 30},
    {124, 3, 0, 30},
    {125, 5, 77, 30},
    {126, 1, 0, 0},
}};
// clang-format on

namespace detail {
enum class GlyphField { width, column, row };

constexpr std::array<std::uint8_t, 256> glyphTable(GlyphField field) {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = field == GlyphField::width ? 1 : 0;
  for (const GlyphCell& cell : kGlyphCells) {
    table[cell.code] = field == GlyphField::width ? cell.width : field == GlyphField::column ? cell.column : cell.row;
  }
  return table;
}
}  // namespace detail

// Glyph width in columns; the pen moves by one less.
inline constexpr std::array<std::uint8_t, 256> fbredde = detail::glyphTable(detail::GlyphField::width);
// Sheet column of the glyph's left edge.
inline constexpr std::array<std::uint8_t, 256> fx = detail::glyphTable(detail::GlyphField::column);
// Sheet row of the glyph's top row.
inline constexpr std::array<std::uint8_t, 256> fy = detail::glyphTable(detail::GlyphField::row);

inline constexpr int kGlyphHeight = 8;

// The sheet values that stand for the colour pair: kSecondColour is drawn in c2, kMainColour to
// kLastShade in c to c + 5. Glyph art uses these to be drawn in any pair.
inline constexpr std::uint8_t kSecondColour = 240;
inline constexpr std::uint8_t kMainColour = 241;
inline constexpr std::uint8_t kLastShade = 246;

}  // namespace lbm
