// A Sound Blaster compatible card: the DSP behind its write port, with the busy bit a driver must
// wait on, and the mixer's master volume. An 8-bit single-cycle output command takes its samples
// through the card's DMA channel and hands them to the host at once, at the DSP's rate and the
// master volume; the host's next clip cuts off the one before, as the card's next transfer does.
#pragma once

#include <array>
#include <cstdint>

#include "platform/dma_controller.h"
#include "platform/host.h"
#include "platform/port_bus.h"

namespace platform {

class SoundBlaster : public PortDevice {
 public:
  static constexpr std::uint16_t kDefaultBase = 0x220;
  static constexpr std::uint8_t kDefaultDmaChannel = 1;
  static constexpr std::uint16_t kMixerIndexOffset = 0x04;
  static constexpr std::uint16_t kMixerDataOffset = 0x05;
  static constexpr std::uint16_t kDspWriteOffset = 0x0C;  // read: bit 7 set while the DSP is busy
  static constexpr std::uint8_t kBusyBit = 0x80;
  static constexpr std::uint8_t kMasterVolumeRegister = 0x22;
  static constexpr std::uint8_t kResetMasterVolume = 0x99;

  static constexpr std::uint8_t kSpeakerOnCommand = 0xD1;
  static constexpr std::uint8_t kSpeakerOffCommand = 0xD3;
  static constexpr std::uint8_t kTimeConstantCommand = 0x40;
  static constexpr std::uint8_t kSingleCycleOutputCommand = 0x14;

  // After each byte the DSP stays busy for this many reads of its status: a driver that does not
  // wait loses bytes.
  static constexpr std::uint32_t kBusyReadsAfterByte = 2;

  SoundBlaster(Host& host, DmaController& dma, std::uint16_t base = kDefaultBase,
               std::uint8_t dmaChannel = kDefaultDmaChannel);
  void attachTo(PortBus& bus);

  // 1,000,000 / (256 - time constant) samples per second.
  std::uint32_t samplesPerSecond() const;
  std::uint8_t timeConstant() const { return timeConstant_; }
  std::uint64_t transfersStarted() const { return transfersStarted_; }
  std::uint64_t bytesLost() const { return bytesLost_; }  // written while the DSP was busy

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

 private:
  enum class Expecting { command, timeConstant, countLow, countHigh };

  void dspByte(std::uint8_t value);
  void startOutput(std::uint16_t count);

  Host& host_;
  DmaController& dma_;
  std::uint16_t base_;
  std::uint8_t dmaChannel_;
  Expecting expecting_ = Expecting::command;
  std::uint8_t countLow_ = 0;
  std::uint8_t timeConstant_ = 0;
  bool speakerOn_ = false;
  std::uint32_t busyReads_ = 0;
  std::uint8_t mixerIndex_ = 0;
  std::array<std::uint8_t, 256> mixer_{};
  std::uint64_t transfersStarted_ = 0;
  std::uint64_t bytesLost_ = 0;
};

}  // namespace platform
