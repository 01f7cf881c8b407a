#include "platform/services.h"
#include "platform/vga.h"
#include "wav/wav.h"

namespace wav {

namespace {
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kBlack = 0;
constexpr std::size_t kMaxMessage = 255;
}  // namespace

void Error(std::string_view s) {
  platform::setVideoMode(platform::Vga::kTextMode);
  platform::textColor(kRed);
  platform::textBackground(kBlack);
  platform::writeLine(s.substr(0, kMaxMessage));
  platform::halt(1);
}

}  // namespace wav
