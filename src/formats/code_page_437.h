// The PC's character set, code page 437, to and from UTF-8: the text screen is shown and saved in
// UTF-8, and text typed on a modern keyboard reaches the program as code page 437 codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/key_stroke.h"

namespace host {

// The UTF-8 form of one code page 437 character; 0 is shown as a blank.
std::string cp437ToUtf8(std::uint8_t character);

// Text in UTF-8 as code page 437 codes, one byte a character. Characters with no place in that
// code page, and malformed sequences, are dropped.
std::string utf8ToCp437(std::string_view utf8);
// The key strokes of typed text (UTF-8): each character as its code page 437 code. Characters
// with no place in that code page, and malformed sequences, are dropped.
std::vector<formats::KeyStroke> textKeyStrokes(std::string_view utf8);

}  // namespace host
