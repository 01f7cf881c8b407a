// The 8237 DMA controller's channels 0 to 3 and their page registers. A device on a channel moves
// bytes through it; the controller forms each address from the channel's page and its 16-bit
// address, which wraps inside the 64 KB page as the chip's does, while the page stays.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/memory.h"
#include "platform/port_bus.h"

namespace platform {

class DmaController : public PortDevice {
 public:
  static constexpr std::uint16_t kStatusPort = 0x08;
  static constexpr std::uint16_t kMaskPort = 0x0A;  // bits 1-0 the channel, bit 2 set: masked
  static constexpr std::uint8_t kMaskBit = 0x04;
  static constexpr std::uint16_t kModePort = 0x0B;
  static constexpr std::uint16_t kFlipFlopPort = 0x0C;  // any write: the next byte is a low byte
  static constexpr std::uint16_t kMasterClearPort = 0x0D;
  static constexpr std::uint16_t kClearMasksPort = 0x0E;
  static constexpr std::uint16_t kAllMasksPort = 0x0F;
  static constexpr std::array<std::uint16_t, 4> kPagePorts{0x87, 0x83, 0x81, 0x82};
  static constexpr std::size_t kChannels = 4;

  // Mode register fields.
  static constexpr std::uint8_t kTransferTypeMask = 0x0C;
  static constexpr std::uint8_t kReadFromMemory = 0x08;  // memory to the device
  static constexpr std::uint8_t kAutoInitialise = 0x10;
  static constexpr std::uint8_t kAddressDecrement = 0x20;

  struct Channel {
    std::uint16_t baseAddress = 0;
    std::uint16_t address = 0;
    std::uint16_t baseCount = 0;
    std::uint16_t count = 0;  // one less than the bytes still to move
    std::uint8_t page = 0;
    std::uint8_t mode = 0;
    bool masked = true;
  };

  explicit DmaController(Memory& memory);
  void attachTo(PortBus& bus);

  // The device on `channel` asks for up to `bytes` bytes from memory. They come only while the
  // channel is unmasked and set for reads from memory; at its terminal count a channel without
  // auto-initialisation masks itself and gives no more.
  std::vector<std::uint8_t> readForDevice(std::uint8_t channel, std::uint32_t bytes);

  const Channel& channel(std::uint8_t n) const { return channels_.at(n); }

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

 private:
  // The channel register behind an address or count port, through the byte-pointer flip-flop.
  void writeRegisterByte(std::uint16_t& base, std::uint16_t& current, std::uint8_t value);
  std::uint8_t readRegisterByte(std::uint16_t current);

  Memory& memory_;
  std::array<Channel, kChannels> channels_{};
  bool highByteNext_ = false;
  std::uint8_t terminalCounts_ = 0;  // status bits 0-3, cleared when the status is read
};

}  // namespace platform
