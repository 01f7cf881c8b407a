#include "host/sdl_audio_output.h"

#if defined(VXL_WITH_SDL)

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iostream>
#include <vector>

namespace host {

struct SdlAudioOutput::Device {
  SDL_AudioDeviceID id = 0;
  SDL_AudioSpec obtained{};  // the format the device plays, as SDL opened it
  // The clip playing and its gain for the left and right channel; touched by the audio thread,
  // so changed only under the device lock.
  SDL_AudioStream* stream = nullptr;
  std::array<float, 2> gain{};
  std::atomic<bool> idle{true};
  bool resting = false;  // paused by restWhenIdle(); only the program's thread touches it
};

namespace {

constexpr int kBufferFrames = 512;  // about 11 ms at 48 kHz: a new clip is heard at once
constexpr float kFullVolume = 15.0F;

void SDLCALL fillDeviceBuffer(void* userdata, Uint8* out, int bytes) {
  auto& device = *static_cast<SdlAudioOutput::Device*>(userdata);
  int got = 0;
  if (device.stream != nullptr) {
    got = SDL_AudioStreamGet(device.stream, out, bytes);
    if (got < 0) got = 0;
    if (got < bytes && SDL_AudioStreamAvailable(device.stream) == 0) device.idle = true;
  }
  std::memset(out + got, 0, static_cast<std::size_t>(bytes - got));  // float silence is all zero bits

  auto* frames = reinterpret_cast<float*>(out);
  const int channels = device.obtained.channels;
  const int count = got / static_cast<int>(sizeof(float));
  const float middle = (device.gain[0] + device.gain[1]) / 2;
  for (int i = 0; i < count; ++i) {
    const int channel = i % channels;
    frames[i] *= channel < 2 ? device.gain[static_cast<std::size_t>(channel)] : middle;
  }
}

// ALSA reports a missing card in several lines of its own; the one line below says it all.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

SdlAudioOutput::SdlAudioOutput(std::unique_ptr<Device> device) : device_(std::move(device)) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int deviceRate) {
  snd_lib_error_set_handler(ignoreAlsaError);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "vxlorva: no audio (" << SDL_GetError() << "); running without sound\n";
    return nullptr;
  }
  auto device = std::make_unique<Device>();
  SDL_AudioSpec want{};
  want.freq = deviceRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = fillDeviceBuffer;
  want.userdata = device.get();
  device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &device->obtained,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device->id == 0) {
    std::cerr << "vxlorva: no audio device (" << SDL_GetError() << "); running without sound\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device->id, 0);
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(std::move(device)));
}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(device_->id);  // the audio thread has stopped once this returns
  if (device_->stream != nullptr) SDL_FreeAudioStream(device_->stream);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::play(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond,
                          std::uint8_t volume) {
  SDL_AudioStream* next = nullptr;
  if (!samples.empty() && samplesPerSecond > 0) {
    next = SDL_NewAudioStream(AUDIO_F32SYS, 1, static_cast<int>(samplesPerSecond), device_->obtained.format,
                              device_->obtained.channels, device_->obtained.freq);
  }
  if (next != nullptr) {
    // The stream's flush pads the resampler's tail with zero bytes of the input format: for
    // unsigned 8-bit samples that is full scale below silence, heard as a click at every clip's
    // end. Given float samples, the padding is silence.
    std::vector<float> levels(samples.size());
    std::transform(samples.begin(), samples.end(), levels.begin(), [](std::uint8_t sample) {
      return static_cast<float>(sample) * (1.0F / 128) - 1.0F;
    });
    // SDL 2.26 drops about the last 512 input samples at the flush when they came in one put of
    // 512 samples or more; a last put of a single sample brings them all out.
    const int bytes = static_cast<int>(levels.size() * sizeof(float));
    const int lastBytes = static_cast<int>(sizeof(float));
    if (bytes > lastBytes) SDL_AudioStreamPut(next, levels.data(), bytes - lastBytes);
    SDL_AudioStreamPut(next, &levels.back(), lastBytes);
    SDL_AudioStreamFlush(next);
  }

  SDL_LockAudioDevice(device_->id);
  SDL_AudioStream* previous = device_->stream;
  device_->stream = next;
  device_->gain = {static_cast<float>(volume >> 4) / kFullVolume, static_cast<float>(volume & 0x0F) / kFullVolume};
  device_->idle = next == nullptr;
  SDL_UnlockAudioDevice(device_->id);
  if (previous != nullptr) SDL_FreeAudioStream(previous);  // the clip cut off
  if (next != nullptr && device_->resting) {
    SDL_PauseAudioDevice(device_->id, 0);
    device_->resting = false;
  }
}

void SdlAudioOutput::restWhenIdle() {
  if (device_->resting || !device_->idle) return;
  SDL_PauseAudioDevice(device_->id, 1);
  device_->resting = true;
}

bool SdlAudioOutput::resting() const { return device_->resting; }

int SdlAudioOutput::deviceRate() const { return device_->obtained.freq; }

bool SdlAudioOutput::idle() const { return device_->idle; }

}  // namespace host

#endif
