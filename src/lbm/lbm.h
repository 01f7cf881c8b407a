// The graphics module: screen modes and pixels, the picture loader, the bitmap font.
#pragma once

#include <string_view>

#include "formats/glyph_tables.h"
#include "lbm/font.h"
#include "lbm/picture_loader.h"
#include "lbm/screen.h"

namespace lbm {

// The module's start-up step: load the font sheet, then seed the random generator from the clock.
void startUp();
// The fatal error report: text mode, the message in red on black, exit code 1.
[[noreturn]] void Error(std::string_view s);
// The module back to a fresh state, as before the program runs (for tests).
void resetModule();

}  // namespace lbm
