#include "platform/fatal_error_report.h"

#include "platform/services.h"
#include "platform/vga.h"

namespace platform {

namespace {
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kBlack = 0;
constexpr std::size_t kLongestString = 255;
}  // namespace

void fatalErrorReport(std::string_view message) {
  // The mode set clears the screen, so the message stands on the top line.
  setVideoMode(Vga::kTextMode);
  textColor(kRed);
  textBackground(kBlack);
  writeLine(message.substr(0, kLongestString));
  halt(1);
}

}  // namespace platform
