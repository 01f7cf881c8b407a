// A count as every message of the programs writes it: 65,535 and 10,737,418,240.
#pragma once

#include <cstdint>
#include <string>

namespace formats {

inline std::string withThousands(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace formats
