// The VGA DAC holds 6 bits a colour channel; every picture of the screen (a screenshot, the
// window, the browser's canvas) widens them to 8 the same way, so that they show the same pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace host {

// A DAC value of 6 bits widened to 8: round(v * 255 / 63).
constexpr std::uint8_t widenDac(std::uint8_t v) { return static_cast<std::uint8_t>(((v & 0x3F) * 255 + 31) / 63); }

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// The 256 colours of the DAC (red, green and blue of each, 6 bits a channel), widened to 8 bits.
constexpr std::array<Rgb, 256> dacColours(const std::array<std::uint8_t, 768>& dac) {
  std::array<Rgb, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = Rgb{widenDac(dac[i * 3]), widenDac(dac[i * 3 + 1]), widenDac(dac[i * 3 + 2])};
  }
  return colours;
}

}  // namespace host
