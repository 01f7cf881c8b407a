// Sound through SDL2's audio device: each clip the card starts is resampled from the card's rate
// to the device's through an SDL_AudioStream and cuts off the one still playing. The window host
// owns one; SDL types stay inside the .cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace host {

class SdlAudioOutput {
 public:
  static constexpr int kDefaultDeviceRate = 48000;

  // Opens the default audio device (SDL's audio subsystem is started here and stopped by the
  // destructor). Without one: nullptr, and one line on stderr saying the program runs silent.
  // `deviceRate` is what is asked for; the device may give another rate.
  static std::unique_ptr<SdlAudioOutput> open(int deviceRate = kDefaultDeviceRate);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Unsigned 8-bit mono samples at `samplesPerSecond`, at the mixer's master volume (left in the
  // high nibble, right in the low, 0 to 15 each): they stop whatever plays and start at once.
  // Called from the program's thread.
  void play(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond, std::uint8_t volume);

  // Closes the device once the last clip has come out in full and a tenth of a second of silence
  // after it, so that nothing runs while the program waits; the next play() opens it again and
  // starts it with the clip's first sample. A device that does not open again leaves the output
  // silent for good, with one line on stderr.
  void restWhenIdle();

  // The rate the device runs at, whether the last clip has come out in full, and whether the
  // device rests (is closed, the close finished).
  int deviceRate() const;
  bool idle() const;
  bool resting() const;

  struct Device;  // SDL's side, in the .cpp

 private:
  explicit SdlAudioOutput(std::unique_ptr<Device> device);
  std::unique_ptr<Device> device_;
};

}  // namespace host
