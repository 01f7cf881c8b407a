// The VGA: the BIOS mode set, the DAC (palette) behind ports 0x3C7-0x3C9 and the CRT controller's
// registers behind 0x3D4/0x3D5. The frame buffer and text cells live in Memory.
#pragma once

#include <array>
#include <cstdint>

#include "platform/memory.h"
#include "platform/port_bus.h"

namespace platform {

class Vga : public PortDevice {
 public:
  static constexpr std::uint8_t kTextMode = 3;
  static constexpr std::uint8_t kGraphicsMode = 0x13;
  static constexpr std::uint16_t kDacReadIndexPort = 0x3C7;
  static constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
  static constexpr std::uint16_t kDacDataPort = 0x3C9;
  static constexpr std::uint16_t kCrtcIndexPort = 0x3D4;
  static constexpr std::uint16_t kCrtcDataPort = 0x3D5;
  static constexpr std::uint8_t kCursorStartRegister = 0x0A;
  static constexpr std::uint8_t kCursorEndRegister = 0x0B;

  explicit Vga(Memory& memory);
  void attachTo(PortBus& bus);

  // BIOS set mode: clears the screen of the new mode (text cells to blank white-on-black spaces),
  // puts the text cursor home and gives the default cursor shape.
  void setMode(std::uint8_t mode);
  std::uint8_t mode() const { return mode_; }
  bool graphics() const { return mode_ == kGraphicsMode; }

  // 256 colours of red, green, blue, 6 bits each.
  const std::array<std::uint8_t, 768>& dac() const { return dac_; }
  std::uint8_t crtcRegister(std::uint8_t index) const { return crtc_[index]; }

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;
  // A string of writes to the DAC's data port goes into the palette in one loop, which changes the
  // colour table only where a colour changes.
  void outBytes(std::uint16_t port, std::span<const std::uint8_t> values) override;

 private:
  Memory& memory_;
  std::uint8_t mode_ = kTextMode;
  std::array<std::uint8_t, 768> dac_{};
  std::uint16_t dacWriteIndex_ = 0;  // colour * 3 + component
  std::uint16_t dacReadIndex_ = 0;
  std::array<std::uint8_t, 256> crtc_{};
  std::uint8_t crtcIndex_ = 0;
};

}  // namespace platform
