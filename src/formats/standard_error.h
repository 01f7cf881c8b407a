// A program's lines to the person at the terminal on stderr, written through the C library's
// stream. Apart from standard output's check and without C++ streams, so that a program that
// writes stderr alone (the page's) links no stream and runs no stream's start-up.
#pragma once

#include <string_view>

namespace formats {

// Writes `line` and a line break to stderr, byte for byte (a NUL in it included).
void sayOnStandardError(std::string_view line);

}  // namespace formats
