/*
 * Decodes the driver's port writes into mixer settings and DSP commands, and turns a finished
 * output command into one clip for the host. A DSP byte passes the busy test first, then a small
 * state machine that knows whether a command or a parameter is due. Rate, speaker state and volume
 * are sampled when the transfer starts, so they must be set before the count's high byte arrives.
 */
#include "platform/sound_blaster.h"

namespace platform {

SoundBlaster::SoundBlaster(Host& host, DmaController& dma, std::uint16_t base, std::uint8_t dmaChannel)
    : host_(host), dma_(dma), base_(base), dmaChannel_(dmaChannel) {
  mixer_[kMasterVolumeRegister] = kResetMasterVolume;
}

void SoundBlaster::attachTo(PortBus& bus) {
  // With the default base this claims 0x224 to 0x225 and 0x22C; the ports between stay free for
  // other devices.
  bus.attach(static_cast<std::uint16_t>(base_ + kMixerIndexOffset),
             static_cast<std::uint16_t>(base_ + kMixerDataOffset), *this);
  const auto dsp = static_cast<std::uint16_t>(base_ + kDspWriteOffset);
  bus.attach(dsp, dsp, *this);
}

// The divisor runs from 1 to 256, so it is never zero. A time constant of 165 gives 1000000 / 91 =
// 10989.
std::uint32_t SoundBlaster::samplesPerSecond() const { return 1000000U / (256U - timeConstant_); }

std::uint8_t SoundBlaster::in(std::uint16_t port) {
  switch (port - base_) {
    case kMixerIndexOffset:
      return mixerIndex_;
    case kMixerDataOffset:
      return mixer_[mixerIndex_];
    case kDspWriteOffset:
      // Only status reads clear the busy state, not time: after an accepted byte they give 0xFF,
      // 0xFF, then 0x7F.
      if (busyReads_ == 0) return 0x7F;
      --busyReads_;
      return 0xFF;
    default:
      return 0xFF;
  }
}

void SoundBlaster::out(std::uint16_t port, std::uint8_t value) {
  switch (port - base_) {
    case kMixerIndexOffset:
      mixerIndex_ = value;
      return;
    case kMixerDataOffset:
      mixer_[mixerIndex_] = value;
      return;
    case kDspWriteOffset:
      // A lost byte does not reach the state machine, so a parameter that was due is still due.
      if (busyReads_ > 0) {
        ++bytesLost_;
        return;
      }
      busyReads_ = kBusyReadsAfterByte;
      dspByte(value);
      return;
    default:
      return;
  }
}

// A parameter is never taken for a command: 0xD1 sent as a time constant leaves the speaker alone.
void SoundBlaster::dspByte(std::uint8_t value) {
  switch (expecting_) {
    case Expecting::command:
      if (value == kSpeakerOnCommand) speakerOn_ = true;
      if (value == kSpeakerOffCommand) speakerOn_ = false;
      if (value == kTimeConstantCommand) expecting_ = Expecting::timeConstant;
      if (value == kSingleCycleOutputCommand) expecting_ = Expecting::countLow;
      return;
    case Expecting::timeConstant:
      timeConstant_ = value;
      expecting_ = Expecting::command;
      return;
    case Expecting::countLow:
      countLow_ = value;
      expecting_ = Expecting::countHigh;
      return;
    case Expecting::countHigh:
      expecting_ = Expecting::command;
      startOutput(static_cast<std::uint16_t>(value << 8 | countLow_));
      return;
  }
}

void SoundBlaster::startOutput(std::uint16_t count) {
  // The whole transfer is taken at once: the clip then plays in the host while the program runs on.
  const std::vector<std::uint8_t> samples = dma_.readForDevice(dmaChannel_, static_cast<std::uint32_t>(count) + 1);
  if (samples.empty()) return;  // a masked channel, or one not set for reads: no sound
  ++transfersStarted_;
  // With the speaker off the DSP's output is muted.
  const std::uint8_t volume = speakerOn_ ? mixer_[kMasterVolumeRegister] : 0;
  // A muted transfer still goes to the host, at volume 0, and counts as started.
  host_.playSamples(samples, samplesPerSecond(), volume);
}

}  // namespace platform
