// How every program shows a string that came from outside (an argument, a file name, a word of a
// file, an address) in a message for a terminal: in double quotes, with everything that could
// move the cursor, set the title or colours, break the line or forge one escaped, and cut to a
// length that still fits a line of the terminal, with a mark that it was cut.
//
//   quoted("vx1lorva/\x1b]0;owned\a")   ->  "vx1lorva/\x1b]0;owned\a"   (the escapes as text)
//   quoted(128 KB of bytes)             ->  "the first 200 bytes..."... (131072 bytes)
//
// Shown as they are: printable ASCII and valid UTF-8 of printable characters. Escaped: `"` and `\`
// as \" and \\; tab, line feed and carriage return as \t, \n, \r; BEL, backspace, form feed, vertical
// tab and escape as \a, \b, \f, \v, \e; any other control byte, DEL and every byte that is not part
// of valid UTF-8 as \xHH; the C1 controls and the characters that reorder or hide text (bidirectional
// overrides and isolates, line and paragraph separators, zero-width marks, the byte-order mark) as
// \u{HHHH}. The result is printable ASCII and printable UTF-8 only, so it is one line that shows
// exactly what the string held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace formats {

// How many bytes of the string a message shows at most.
inline constexpr std::size_t kQuotedBytes = 200;

// `text` in double quotes, escaped; past `mostBytes` bytes (never inside a UTF-8 character) cut,
// and followed by `... (N bytes)` with the whole length.
std::string quoted(std::string_view text, std::size_t mostBytes = kQuotedBytes);

// `text` as it stands when that is plain (printable ASCII and printable UTF-8, no quote, backslash
// or space at either end, and not empty), else quoted(text): for the file name that leads a line of
// a report (`NAME:LINE: MESSAGE`), which editors read, while a hostile name still cannot forge a line.
std::string quotedWhereNeeded(std::string_view text, std::size_t mostBytes = kQuotedBytes);

}  // namespace formats
