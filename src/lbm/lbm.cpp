#include "lbm/lbm.h"

#include "platform/services.h"

namespace lbm {

namespace {
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kBlack = 0;
constexpr std::size_t kLongestString = 255;
}  // namespace

void startUp() {
  loadfont();
  platform::randomize();
}

// The module's own fatal error report; it lives here so that the graphics module needs nothing
// from the program above it.
void Error(std::string_view s) {
  platform::setVideoMode(kTextMode);
  platform::textColor(kRed);
  platform::textBackground(kBlack);
  platform::writeLine(s.substr(0, kLongestString));
  platform::halt(1);
}

void resetModule() {
  resetPictureLoader();
  resetFont();
}

}  // namespace lbm
