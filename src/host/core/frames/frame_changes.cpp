/*
 * Compares each frame with a kept copy and hands back the differing rows as merged runs.
 */
#include "host/core/frames/frame_changes.h"

#include <algorithm>
#include <cstring>

namespace host {

std::vector<RowSpan> FrameChanges::take(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac) {
  std::vector<RowSpan> runs;
  if (!shown_ || dac != dac_) {
    runs.push_back(RowSpan{0, kFrameHeight});
  } else {
    for (int row = 0; row < kFrameHeight; ++row) {
      const auto offset = static_cast<std::size_t>(row) * kFrameWidth;
      if (std::memcmp(frame.data() + offset, frame_.data() + offset, kFrameWidth) == 0) continue;
      // Changed rows 3, 4 and 9 give {3, 2} and {9, 1}.
      if (!runs.empty() && runs.back().first + runs.back().count == row) ++runs.back().count;
      else runs.push_back(RowSpan{row, 1});
    }
  }
  // The copy takes kFramePixels bytes, so `frame` must hold at least that many.
  std::copy_n(frame.begin(), frame_.size(), frame_.begin());
  dac_ = dac;
  shown_ = true;
  return runs;
}

}  // namespace host
