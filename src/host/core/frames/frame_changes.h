// What the window shows, kept so that a present draws and pushes only the frame rows that
// changed: the pulse of the index changes one row of text, a new page the whole screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "host/core/frames/frame_scaler.h"

namespace host {

class FrameChanges {
 public:
  // The runs of frame rows that differ from what is shown, in order; every row when the palette
  // changed or nothing is shown. The frame and palette are then taken as shown.
  std::vector<RowSpan> take(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac);
  // The window lost its pixels (resized, exposed, switched to or from full screen).
  void forget() { shown_ = false; }

 private:
  bool shown_ = false;
  std::array<std::uint8_t, kFramePixels> frame_{};
  std::array<std::uint8_t, 768> dac_{};
};

}  // namespace host
