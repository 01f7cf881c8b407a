#include "platform/vga.h"

#include <algorithm>

namespace platform {

namespace {
// The BIOS cursor of 80 x 25 colour text: an underline on lines 13 and 14 of the 16-line cell.
constexpr std::uint8_t kDefaultCursorStart = 13;
constexpr std::uint8_t kDefaultCursorEnd = 14;
constexpr std::uint8_t kBlankAttribute = 0x07;
}  // namespace

Vga::Vga(Memory& memory) : memory_(memory) { setMode(kTextMode); }

void Vga::attachTo(PortBus& bus) {
  bus.attach(kDacReadIndexPort, kDacDataPort, *this);
  bus.attach(kCrtcIndexPort, kCrtcDataPort, *this);
}

void Vga::setMode(std::uint8_t mode) {
  mode_ = mode;
  // Any mode other than 0x13 takes the text branch.
  if (mode == kGraphicsMode) {
    const auto frame = memory_.bytes(Memory::kVideoBase, 0x10000);
    std::fill_n(frame.data(), frame.size(), std::uint8_t{0});  // a byte fill is one memset
  } else {
    auto cells = memory_.bytes(Memory::kTextBase, Memory::kTextBytes);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = kBlankAttribute;
    }
    crtc_[kCursorStartRegister] = kDefaultCursorStart;
    crtc_[kCursorEndRegister] = kDefaultCursorEnd;
  }
}

std::uint8_t Vga::in(std::uint16_t port) {
  switch (port) {
    case kDacDataPort: {
      const std::uint8_t value = dac_[dacReadIndex_];
      dacReadIndex_ = static_cast<std::uint16_t>((dacReadIndex_ + 1) % dac_.size());
      return value;
    }
    case kDacWriteIndexPort:
      // Three components make a colour, so index 7 reads back as colour 2.
      return static_cast<std::uint8_t>(dacWriteIndex_ / 3);
    case kCrtcIndexPort:
      return crtcIndex_;
    case kCrtcDataPort:
      return crtc_[crtcIndex_];
    default:
      return 0xFF;
  }
}

void Vga::out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case kDacReadIndexPort:
      // The largest byte gives 255 * 3 = 765, inside the 768 entries, so the index needs no check.
      dacReadIndex_ = static_cast<std::uint16_t>(value * 3);
      break;
    case kDacWriteIndexPort:
      dacWriteIndex_ = static_cast<std::uint16_t>(value * 3);
      break;
    case kDacDataPort:
      // After every third data write the DAC moves on to the next colour; past 255 it wraps to 0.
      dac_[dacWriteIndex_] = value & 0x3F;
      dacWriteIndex_ = static_cast<std::uint16_t>((dacWriteIndex_ + 1) % dac_.size());
      break;
    case kCrtcIndexPort:
      crtcIndex_ = value;
      break;
    case kCrtcDataPort:
      crtc_[crtcIndex_] = value;
      break;
    default:
      break;
  }
}

void Vga::outBytes(std::uint16_t port, std::span<const std::uint8_t> values) {
  if (port != kDacDataPort) {
    PortDevice::outBytes(port, values);
    return;
  }
  // A whole palette from colour 0 (every repaint sends one) is compared first: the pictures of a
  // run share a few palettes, so most leave the colour table as it is.
  if (dacWriteIndex_ == 0 && values.size() == dac_.size()) {
    std::array<std::uint8_t, 768> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = values[i] & 0x3F;
    if (colours != dac_) dac_ = colours;
    return;  // the index has gone round to colour 0 again
  }
  std::size_t index = dacWriteIndex_;
  for (const std::uint8_t value : values) {
    dac_[index] = value & 0x3F;
    index = index + 1 == dac_.size() ? 0 : index + 1;
  }
  dacWriteIndex_ = static_cast<std::uint16_t>(index);
}

}  // namespace platform
