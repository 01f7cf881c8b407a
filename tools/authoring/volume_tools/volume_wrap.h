// Rewrapping the body lines of a volume that are wider than the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/volume_tools/problem.h"

namespace volume_tools {

struct WrappedLine {
  std::size_t line;      // line number in the original file, from 1
  long rightmost;        // the rightmost column it reached
  std::size_t newLines;  // the lines it became
};

struct WrapOutcome {
  // Why the file cannot be rewritten. When this is not empty, nothing else is filled in.
  std::vector<Problem> refusals;
  std::vector<std::uint8_t> bytes;
  std::vector<WrappedLine> wrapped;
  // Lines that are still too wide after wrapping: a word wider than the screen. A line that is
  // one such word alone is left as it is (and not among `wrapped`).
  std::vector<Problem> stillTooWide;
};

// Breaks every body line that reaches past the screen's last column at the spaces between words
// into as many body lines as it needs, each as full as it fits. Entry lines, blank lines and lines
// that fit stay byte for byte; the space at a break is dropped; continuation lines start with
// their first word. Refuses a file that is not all CR LF lines within the limits, and a file
// that wrapping would take over the limits.
WrapOutcome wrapVolume(std::span<const std::uint8_t> bytes);

}  // namespace volume_tools
