#include "lbm/screen.h"

#include "platform/far_ptr.h"
#include "platform/services.h"

namespace lbm {

namespace {
constexpr std::uint16_t kShownBytes = kScreenWidth * kScreenHeight;  // 64,000
}  // namespace

void Setmode(std::uint8_t mode) { platform::setVideoMode(mode); }

void Plot(std::uint16_t x, std::uint8_t y, std::uint8_t c) {
  // The offset is formed in 16 bits, as the video segment addresses it: a column beyond 319 lands on
  // a following row, and the 1,536 bytes past the visible screen are never touched.
  const auto offset = static_cast<std::uint16_t>(x + kScreenWidth * y);
  if (offset >= kShownBytes) return;
  platform::writeByte(platform::FarPtr{platform::kVideoSegment, 0}, offset, c);
}

}  // namespace lbm
