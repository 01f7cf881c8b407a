// The rows of text `print` drew last, each with the band of the frame it left behind. A glyph is
// drawn by setting its pixels to colours that depend only on the sheet and the colour pair, so the
// same text drawn again at the same place in the same pair over a band that is still as it was
// left would write every pixel as it already is: such a row needs no drawing, only its glyphs told
// to the text layer again. The subject index redraws all its rows every pass, to recolour the few
// whose colours changed; the rest are found here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lbm {

class DrawnRows {
 public:
  static constexpr std::size_t kWidth = 320;
  static constexpr std::size_t kRows = 8;
  static constexpr std::size_t kBandBytes = kWidth * kRows;  // the eight frame rows of one text row

  // A row of text and the columns its glyphs cover, all on the screen.
  struct Row {
    std::string_view text;
    std::uint16_t x = 0;
    std::uint16_t y = 0;  // the band starts on this frame row and lies whole on the screen
    std::uint16_t c = 0;
    std::uint16_t c2 = 0;
    std::uint16_t first = 0;  // the columns the glyphs cover, first to last - 1
    std::uint16_t last = 0;
  };

  // True when `row` was the last text drawn from its pen position and the columns it covers in
  // `band` are as it left them.
  bool unchanged(const Row& row, std::span<const std::uint8_t> band) const;
  // `row` has just been drawn and left `band`.
  void remember(const Row& row, std::span<const std::uint8_t> band);

 private:
  struct Kept {
    bool held = false;
    std::string text;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t c = 0;
    std::uint16_t c2 = 0;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::array<std::uint8_t, kBandBytes> band;  // the covered columns of each of the rows, one after another
  };
  // One row kept for each text row of the screen, by the frame row it starts on.
  static constexpr std::size_t kSlots = 25;
  static std::size_t slotOf(std::uint16_t y) { return (y / 8U) % kSlots; }
  std::array<Kept, kSlots> kept_;
};

}  // namespace lbm
