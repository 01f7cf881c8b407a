// Pictures of the screen: in graphics mode a 320 x 200 PNG of the frame buffer in the DAC's
// colours, in text mode the 25 rows of the text screen as UTF-8 text. And the screen's text: in
// graphics mode the runs of text the program drew, in text mode the text screen again.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/code_page_437.h"
#include "host/core/frames/dac_widening.h"
#include "platform/pc.h"

namespace host {

// The frame as 320 x 200 RGB triples.
std::vector<std::uint8_t> frameRgb(const platform::Pc& pc);
// The text screen's characters as 25 lines of UTF-8 (code page 437), each ending in "\n".
std::string textScreenUtf8(const platform::Pc& pc);

// Writes the screen of the current mode to `path`; false with `error` set when it cannot.
bool writeScreenshot(const platform::Pc& pc, const std::string& path, std::string& error);
// Writes the screen's text to `path` (host/screen_text.h in graphics mode); false with `error` set
// when it cannot.
bool writeScreenText(const platform::Pc& pc, const std::string& path, std::string& error);
bool writePng(const std::string& path, std::span<const std::uint8_t> rgb, int width, int height, std::string& error);

}  // namespace host
