// Where the reader puts a volume's text on the 320-pixel screen, as far as a volume's author must
// care: every index row, entry title and body line starts at the same column, and entry names are
// cut to a fixed number of bytes before they are drawn.
#pragma once

#include <cstddef>
#include <cstdint>

namespace volume_tools {

inline constexpr std::uint16_t kTextStartColumn = 5;
inline constexpr std::size_t kIndexNameBytes = 75;
inline constexpr std::size_t kTitleNameBytes = 50;

}  // namespace volume_tools
