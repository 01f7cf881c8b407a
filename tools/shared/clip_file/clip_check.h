// Whether the reader would play a clip file as it sounds elsewhere: what its header says against
// what the driver does with the bytes (44 skipped, up to 32,767 played as 8-bit mono at the
// card's rate), and whether it ends on silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace clips {

struct ClipCheck {
  // One sentence each, saying what is wrong and what the reader makes of it; empty when the
  // file plays as it sounds elsewhere.
  std::vector<std::string> problems;
  // The bytes the reader plays as samples.
  std::size_t playedBytes = 0;
};

ClipCheck checkClip(std::span<const std::uint8_t> file);

// 32767 -> "32,767".
std::string withThousands(std::size_t value);

}  // namespace clips
