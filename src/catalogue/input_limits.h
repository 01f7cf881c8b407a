// How long an address and a search query may be. Past its limit either is refused at once with
// one line, before any work that grows with it; below it every step is linear in its length.
#pragma once

#include <cstddef>
#include <string>

#include "formats/line_table.h"

namespace catalogue {

// The longest entry name a volume can hold: the whole volume but its marker and line end and the
// two other entry lines a volume needs ("@" CR LF each).
inline constexpr std::size_t kLongestEntryName = vxlorva::kMaxVolumeBytes - 3 - std::size_t{2} * 3;
// The longest address of an entry: a volume's name, the slash, that name with every byte as the
// escapes of a three-byte character ("%E2%96%91"), then "~65535" and a line mark "@65535".
inline constexpr std::size_t kLongestAddress = 8 + 1 + 9 * kLongestEntryName + 6 + 6;
// The longest query: far more than anyone types (the page's search box takes a line), and short
// enough that a search over the volumes stays quick.
inline constexpr std::size_t kLongestQuery = 1024;

// One line saying why an address or a query of `bytes` bytes is refused; empty when it is not.
std::string addressLengthRefusal(std::size_t bytes);
std::string queryLengthRefusal(std::size_t bytes);

}  // namespace catalogue
