// The VGA DAC holds 6 bits a colour channel; every picture of the screen (a screenshot, the
// window, the browser's canvas) widens them to 8 the same way, so that they show the same pixels.
#pragma once

#include <cstdint>

namespace host {

// A DAC value of 6 bits widened to 8: round(v * 255 / 63).
constexpr std::uint8_t widenDac(std::uint8_t v) { return static_cast<std::uint8_t>(((v & 0x3F) * 255 + 31) / 63); }

}  // namespace host
