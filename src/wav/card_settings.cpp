// Where the card is: its base port and its DMA channel with that channel's ports, fixed at start-up.
#include "wav/sample_buffer.h"
#include "wav/wav.h"

namespace wav {

ModuleState moduleState;

namespace {

struct ChannelPorts {
  std::uint8_t page;
  std::uint8_t address;
  std::uint8_t count;
  std::uint8_t mode;  // single transfer, address increment, no auto-initialisation, memory to device
};

constexpr ChannelPorts kChannelTable[] = {
    {0x87, 0x00, 0x01, 0x48},
    {0x83, 0x02, 0x03, 0x49},
    {0x81, 0x04, 0x05, 0x4A},
    {0x82, 0x06, 0x07, 0x4B},
};

constexpr std::int16_t kCardBase = 0x220;
constexpr std::int16_t kCardChannel = 1;

}  // namespace

void SetBase(std::int16_t anAddress) { Base = anAddress; }

void SetChannel(std::int16_t aChannel) {
  Channel = static_cast<std::uint8_t>(aChannel);
  if (Channel >= std::size(kChannelTable)) return;
  const ChannelPorts& ports = kChannelTable[Channel];
  Pg = ports.page;
  Add = ports.address;
  Len = ports.count;
  ModeReg = ports.mode;
}

void startUp() {
  SetBase(kCardBase);
  SetChannel(kCardChannel);
}

void resetModule() { moduleState = ModuleState{}; }

}  // namespace wav
