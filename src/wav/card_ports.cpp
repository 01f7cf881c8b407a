// The card's DSP and mixer, and the DMA controller, driven through their ports.
#include "platform/services.h"
#include "wav/dma_ports.h"
#include "wav/wav.h"

namespace wav {

bool CardSilent = false;

namespace {

constexpr std::uint16_t kDspWriteOffset = 0x0C;
constexpr std::uint16_t kMixerIndexOffset = 0x04;
constexpr std::uint16_t kMixerDataOffset = 0x05;
constexpr std::uint8_t kDspBusy = 0x80;

constexpr std::uint8_t kSpeakerOnCommand = 0xD1;
constexpr std::uint8_t kTimeConstantCommand = 0x40;
constexpr std::uint8_t kSingleCycleOutputCommand = 0x14;
constexpr std::uint8_t kTimeConstant = static_cast<std::uint8_t>(256 - 1000000 / Freq);  // 0xA6
static_assert(kTimeConstant == 0xA6);

constexpr std::uint8_t kMasterVolumeRegister = 0x22;
constexpr std::uint8_t kMasterVolume = 0xDD;

// A DSP becomes ready within microseconds of a byte; one that stays busy this many status reads
// (tens of milliseconds on the ISA bus) is not there.
constexpr std::uint32_t kMaxStatusReads = 0x10000;

std::uint16_t cardPort(std::uint16_t offset) { return static_cast<std::uint16_t>(Base + offset); }

std::uint8_t lowByte(std::uint32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t highByte(std::uint32_t value) { return static_cast<std::uint8_t>((value >> 8) & 0xFF); }

}  // namespace

void WavWrite(std::uint8_t aByte) {
  if (CardSilent) return;
  const std::uint16_t port = cardPort(kDspWriteOffset);
  std::uint32_t reads = 0;
  while ((platform::portIn(port) & kDspBusy) != 0) {
    if (++reads == kMaxStatusReads) {
      CardSilent = true;
      return;
    }
  }
  platform::portOut(port, aByte);
}

void SpeakerOn() { WavWrite(kSpeakerOnCommand); }

void SetVolume() {
  platform::portOut(cardPort(kMixerIndexOffset), kMasterVolumeRegister);
  platform::portOut(cardPort(kMixerDataOffset), kMasterVolume);
}

void DMAPlay(std::uint16_t aSegment, std::uint16_t anOffset, std::int16_t aLength) {
  // Both the DMA controller and the DSP count one less than the bytes to move.
  const auto Length = static_cast<std::uint16_t>(aLength - 1);
  const std::uint32_t MemLoc = static_cast<std::uint32_t>(aSegment) * 16 + anOffset;
  const auto Page = static_cast<std::uint8_t>((MemLoc >> 16) & 0x0F);

  platform::portOut(kDmaMaskPort, static_cast<std::uint8_t>(Channel + kDmaMaskBit));
  platform::portOut(kDmaFlipFlopPort, 0);
  platform::portOut(kDmaModePort, ModeReg);
  platform::portOut(Add, lowByte(MemLoc));
  platform::portOut(Add, highByte(MemLoc));
  platform::portOut(Pg, Page);
  platform::portOut(Len, lowByte(Length));
  platform::portOut(Len, highByte(Length));
  platform::portOut(kDmaMaskPort, Channel);

  WavWrite(kTimeConstantCommand);
  WavWrite(kTimeConstant);
  WavWrite(kSingleCycleOutputCommand);
  WavWrite(lowByte(Length));
  WavWrite(highByte(Length));
}

void resetCardPorts() { CardSilent = false; }

}  // namespace wav
