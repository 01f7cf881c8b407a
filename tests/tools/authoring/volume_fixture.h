// Small volumes written by the tests, line by line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace volume_fixture {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each line followed by CR LF.
inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

inline const std::string kHeading = "\x9C";

// A clean volume: a heading, a normal and a hidden entry, and the closing entry line.
inline std::string cleanVolume() {
  return crlfLines({kHeading + "People", "@Ada Varn", "Pilot of the first ship.", "", "Second paragraph.",
                    "^The secret", "Hidden text.", "@End of volume"});
}

}  // namespace volume_fixture
