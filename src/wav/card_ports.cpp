// The card's DSP and mixer, and the DMA controller, driven through their ports (numbered as the
// modelled devices name them).
#include "platform/dma_controller.h"
#include "platform/services.h"
#include "platform/sound_blaster.h"
#include "wav/wav.h"

namespace wav {

namespace {

using platform::DmaController;
using platform::SoundBlaster;

constexpr std::uint8_t kTimeConstant = static_cast<std::uint8_t>(256 - 1000000 / Freq);  // 0xA6
static_assert(kTimeConstant == 0xA6);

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
  const std::uint16_t port = cardPort(SoundBlaster::kDspWriteOffset);
  std::uint32_t reads = 0;
  while ((platform::portIn(port) & SoundBlaster::kBusyBit) != 0) {
    if (++reads == kMaxStatusReads) {
      CardSilent = true;
      return;
    }
  }
  platform::portOut(port, aByte);
}

void SpeakerOn() { WavWrite(SoundBlaster::kSpeakerOnCommand); }

void SetVolume() {
  platform::portOut(cardPort(SoundBlaster::kMixerIndexOffset), SoundBlaster::kMasterVolumeRegister);
  platform::portOut(cardPort(SoundBlaster::kMixerDataOffset), kMasterVolume);
}

void DMAPlay(std::uint16_t aSegment, std::uint16_t anOffset, std::int16_t aLength) {
  // Both the DMA controller and the DSP count one less than the bytes to move.
  const auto Length = static_cast<std::uint16_t>(aLength - 1);
  const std::uint32_t MemLoc = static_cast<std::uint32_t>(aSegment) * 16 + anOffset;
  const auto Page = static_cast<std::uint8_t>((MemLoc >> 16) & 0x0F);

  platform::portOut(DmaController::kMaskPort, static_cast<std::uint8_t>(Channel + DmaController::kMaskBit));
  platform::portOut(DmaController::kFlipFlopPort, 0);
  platform::portOut(DmaController::kModePort, ModeReg);
  platform::portOut(Add, lowByte(MemLoc));
  platform::portOut(Add, highByte(MemLoc));
  platform::portOut(Pg, Page);
  platform::portOut(Len, lowByte(Length));
  platform::portOut(Len, highByte(Length));
  platform::portOut(DmaController::kMaskPort, Channel);

  WavWrite(SoundBlaster::kTimeConstantCommand);
  WavWrite(kTimeConstant);
  WavWrite(SoundBlaster::kSingleCycleOutputCommand);
  WavWrite(lowByte(Length));
  WavWrite(highByte(Length));
}

}  // namespace wav
