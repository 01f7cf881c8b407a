// Pictures of the screen: in graphics mode a 320 x 200 PNG of the frame buffer in the DAC's
// colours, in text mode the 25 rows of the text screen as UTF-8 text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace host {

// A DAC value of 6 bits widened to 8: round(v * 255 / 63).
constexpr std::uint8_t widenDac(std::uint8_t v) { return static_cast<std::uint8_t>(((v & 0x3F) * 255 + 31) / 63); }

// The frame as 320 x 200 RGB triples.
std::vector<std::uint8_t> frameRgb(const platform::Pc& pc);
// The text screen's characters as 25 lines of UTF-8 (code page 437), each ending in "\n".
std::string textScreenUtf8(const platform::Pc& pc);
// The UTF-8 form of one code page 437 character.
std::string cp437ToUtf8(std::uint8_t character);

// Writes the screen of the current mode to `path`; false with `error` set when it cannot.
bool writeScreenshot(const platform::Pc& pc, const std::string& path, std::string& error);
bool writePng(const std::string& path, std::span<const std::uint8_t> rgb, int width, int height, std::string& error);

}  // namespace host
