// Where some words of an entry stand: its line (0 for the entry's name, k for body line k counted
// from 1, as addresses count them) and the bytes of that line (of Entry::name for line 0, of
// Entry::lines[k - 1] otherwise). Every code page 437 byte is one character of the line's UTF-8
// form (and one UTF-16 unit of a page's string), so the same numbers place them there too.
#pragma once

#include <cstdint>

namespace catalogue {

struct TextSpan {
  std::uint16_t line = 0;
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
  friend bool operator<(const TextSpan& a, const TextSpan& b) {
    return a.line != b.line ? a.line < b.line : a.offset != b.offset ? a.offset < b.offset : a.length < b.length;
  }
};

}  // namespace catalogue
