// Sound through SDL2's audio device: each clip the card starts is resampled from the card's rate
// to the device's through an SDL_AudioStream and cuts off the one still playing. The window host
// owns one; SDL types stay inside the .cpp.
//
// Everything that may wait on the device (starting SDL's audio, opening the device, closing it)
// happens on a thread of the output's own, so that a device that blocks (a named pipe without a
// reader, a sound server that hangs) never holds up the program's keys and Esc: the program's
// thread only hands clips over. The device is opened at the first clip, so a run with the sound
// off opens none and says nothing, and it is closed again a tenth of a second after each clip.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace host {

class SdlAudioOutput {
 public:
  static constexpr int kDefaultDeviceRate = 48000;

  // An output that opens SDL's default audio device at `deviceRate` (what is asked for; the device
  // may give another rate) when the first clip comes. Without a device, one line on stderr says
  // that the program runs without sound, and it does.
  explicit SdlAudioOutput(int deviceRate = kDefaultDeviceRate);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Unsigned 8-bit mono samples at `samplesPerSecond`, at the mixer's master volume (left in the
  // high nibble, right in the low, 0 to 15 each): they stop whatever plays and start at once, or
  // as soon as the device has opened. Called from the program's thread; never waits on the device.
  void play(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond, std::uint8_t volume);

  // The rate the device runs at (0 before it first opened); whether the last clip has come out in
  // full (or no clip has come); whether the device rests (closed, and no clip waits); whether the
  // output has given up (no device, or one that did not open again) and stays silent.
  int deviceRate() const;
  bool idle() const;
  bool resting() const;
  bool silent() const;

  struct Device;  // SDL's side and the output's thread, in the .cpp

 private:
  std::shared_ptr<Device> device_;
};

}  // namespace host
