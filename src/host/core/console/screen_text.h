// The screen's text as a host hands it on: the text layer's runs, one a line, in UTF-8.
#pragma once

#include <string>
#include <vector>

#include "platform/text_layer.h"

namespace host {

// One line for each run: "X Y C/C2 TEXT", the pixel column and row of its first glyph, its colour
// pair and its text (code page 437 as UTF-8), each line ending in "\n".
std::string textRunLines(const std::vector<platform::TextRun>& runs);

// A run's text in UTF-8.
std::string runTextUtf8(const platform::TextRun& run);

}  // namespace host
