// Screen modes and pixels of the graphics module.
#pragma once

#include <cstdint>

namespace lbm {

inline constexpr std::uint8_t kGraphicsMode = 19;  // 320 x 200, 256 colours
inline constexpr std::uint8_t kTextMode = 3;       // 80 x 25 colour text
inline constexpr std::uint16_t kScreenWidth = 320;
inline constexpr std::uint16_t kScreenHeight = 200;

// BIOS set mode; the screen is cleared.
void Setmode(std::uint8_t mode);
// Colour c at byte (x + 320 * y) mod 65,536 of the frame buffer; offsets from 64,000 are off the
// screen and not written.
void Plot(std::uint16_t x, std::uint8_t y, std::uint8_t c);

}  // namespace lbm
