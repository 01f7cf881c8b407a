// One BIOS key stroke: a character code, or 0 and the scan code of an extended key.
#pragma once

#include <cstdint>

namespace formats {

struct KeyStroke {
  std::uint8_t character;  // 0 for an extended key
  std::uint8_t scan;
};

}  // namespace formats
