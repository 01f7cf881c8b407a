/*
 * Emulates a four-channel DMA controller: port writes program each channel's address, count, page,
 * mode and mask, and readForDevice then moves memory bytes to a device by that programming.
 * Transfers advance the same address and count that the ports read back. One flip-flop, shared by
 * all channels and by reads and writes, picks the low or high byte, so it must stand at low before
 * a 16-bit register is loaded.
 */
#include "platform/dma_controller.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::uint16_t kLastChannelPort = 0x07;  // address and count ports of channels 0-3
constexpr std::uint8_t kChannelBits = 0x03;
}  // namespace

DmaController::DmaController(Memory& memory) : memory_(memory) {}

void DmaController::attachTo(PortBus& bus) {
  bus.attach(0x00, 0x0F, *this);
  for (const std::uint16_t port : kPagePorts) bus.attach(port, port, *this);
}

std::vector<std::uint8_t> DmaController::readForDevice(std::uint8_t channelNumber, std::uint32_t bytes) {
  std::vector<std::uint8_t> moved;
  if (channelNumber >= kChannels) return moved;
  Channel& channel = channels_[channelNumber];
  if (channel.masked || (channel.mode & kTransferTypeMask) != kReadFromMemory) return moved;
  moved.reserve(std::min<std::uint32_t>(bytes, 0x10000));
  const Memory& memory = memory_;
  const bool down = (channel.mode & kAddressDecrement) != 0;
  // The bytes go in spans: each as long as it can be before the address wraps inside its page,
  // the channel reaches its terminal count or the device has what it asked for.
  while (moved.size() < bytes) {
    // The count register holds one less than the bytes left, so 0 still moves one byte and 0xFFFF
    // moves 65,536.
    const std::uint32_t toTerminal = channel.count + 1U;
    // The address wraps within its 64 KB page and never carries into the page register: going up
    // from 0xFFF0 leaves 16 bytes, going down from 0x000F also 16.
    const std::uint32_t beforeWrap = down ? channel.address + 1U : 0x10000U - channel.address;
    const std::uint32_t span = std::min({bytes - static_cast<std::uint32_t>(moved.size()), toTerminal, beforeWrap});
    const std::uint32_t page = (static_cast<std::uint32_t>(channel.page) << 16) & (Memory::kSize - 1);
    if (down) {
      // Going down, the span is read from its lowest address and reversed: address 5 and span 3
      // read 3 to 5 and deliver 5, 4, 3.
      const auto from = memory.bytes(page | (channel.address + 1U - span), span);
      moved.insert(moved.end(), from.rbegin(), from.rend());
      channel.address = static_cast<std::uint16_t>(channel.address - span);
    } else {
      const auto from = memory.bytes(page | channel.address, span);
      moved.insert(moved.end(), from.begin(), from.end());
      channel.address = static_cast<std::uint16_t>(channel.address + span);
    }
    channel.count = static_cast<std::uint16_t>(channel.count - span);
    if (span < toTerminal) continue;
    terminalCounts_ = static_cast<std::uint8_t>(terminalCounts_ | 1U << channelNumber);
    // With auto-initialise the block starts over within the same call, so a request longer than
    // the block gets it repeated; otherwise the channel masks itself and the result may be shorter
    // than asked.
    if ((channel.mode & kAutoInitialise) != 0) {
      channel.address = channel.baseAddress;
      channel.count = channel.baseCount;
    } else {
      channel.masked = true;
      break;
    }
  }
  return moved;
}

void DmaController::writeRegisterByte(std::uint16_t& base, std::uint16_t& current, std::uint8_t value) {
  // From a low flip-flop, writing 0x34 and then 0x12 gives 0x1234; current follows base after each
  // half.
  base = highByteNext_ ? static_cast<std::uint16_t>((base & 0x00FF) | value << 8)
                       : static_cast<std::uint16_t>((base & 0xFF00) | value);
  current = base;
  highByteNext_ = !highByteNext_;
}

std::uint8_t DmaController::readRegisterByte(std::uint16_t current) {
  const auto value = static_cast<std::uint8_t>(highByteNext_ ? current >> 8 : current & 0xFF);
  highByteNext_ = !highByteNext_;
  return value;
}

std::uint8_t DmaController::in(std::uint16_t port) {
  if (port <= kLastChannelPort) {
    const Channel& channel = channels_[port / 2];
    return readRegisterByte(port % 2 == 0 ? channel.address : channel.count);
  }
  if (port == kStatusPort) {
    // Reading the status clears it, so a terminal count is reported once.
    const std::uint8_t status = terminalCounts_;
    terminalCounts_ = 0;
    return status;
  }
  for (std::size_t n = 0; n < kChannels; ++n) {
    if (port == kPagePorts[n]) return channels_[n].page;
  }
  return 0xFF;
}

void DmaController::out(std::uint16_t port, std::uint8_t value) {
  if (port <= kLastChannelPort) {
    Channel& channel = channels_[port / 2];
    if (port % 2 == 0) writeRegisterByte(channel.baseAddress, channel.address, value);
    else writeRegisterByte(channel.baseCount, channel.count, value);
    return;
  }
  switch (port) {
    case kMaskPort:
      channels_[value & kChannelBits].masked = (value & kMaskBit) != 0;
      return;
    case kModePort:
      channels_[value & kChannelBits].mode = value;
      return;
    case kFlipFlopPort:
      highByteNext_ = false;
      return;
    case kMasterClearPort:
      // Addresses, counts, pages and modes survive a master clear; only masks, flip-flop and
      // status change.
      for (Channel& channel : channels_) channel.masked = true;
      highByteNext_ = false;
      terminalCounts_ = 0;
      return;
    case kClearMasksPort:
      for (Channel& channel : channels_) channel.masked = false;
      return;
    case kAllMasksPort:
      for (std::size_t n = 0; n < kChannels; ++n) channels_[n].masked = (value >> n & 1U) != 0;
      return;
    default:
      break;
  }
  for (std::size_t n = 0; n < kChannels; ++n) {
    if (port == kPagePorts[n]) channels_[n].page = value;
  }
}

}  // namespace platform
