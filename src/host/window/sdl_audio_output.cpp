#include "host/window/sdl_audio_output.h"

#if defined(VXL_WITH_SDL)

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iostream>
#include <thread>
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
  // Frames of silence handed to the device since the last clip came out; once they outlast what
  // the device holds in its own buffers, the clip has been heard to its end.
  std::atomic<int> silentFrames{0};
  // What open() asked for, to open the device again after a rest.
  int wantedRate = 0;
  // Closed by restWhenIdle() (on a thread of its own, since SDL's close waits for the device to
  // drain, some tens of milliseconds), or lost: the device failed to open again. Only the
  // program's thread touches these.
  bool resting = false;
  bool lost = false;
  std::thread closer;
  std::atomic<bool> closed{false};  // the closer has finished

  void finishClosing() {
    if (closer.joinable()) closer.join();
  }
};

namespace {

constexpr int kBufferFrames = 512;  // about 11 ms at 48 kHz: a new clip is heard at once
constexpr float kFullVolume = 15.0F;
// The silence a device plays after a clip before it is closed: a tenth of a second, many times
// what the driver and the sound server keep queued, so that closing cuts nothing off.
constexpr int kSilenceBeforeRestDivisor = 10;

void SDLCALL fillDeviceBuffer(void* userdata, Uint8* out, int bytes) {
  auto& device = *static_cast<SdlAudioOutput::Device*>(userdata);
  int got = 0;
  if (device.stream != nullptr) {
    got = SDL_AudioStreamGet(device.stream, out, bytes);
    if (got < 0) got = 0;
    if (got < bytes && SDL_AudioStreamAvailable(device.stream) == 0) device.idle = true;
  }
  const int frameBytes = static_cast<int>(sizeof(float)) * device.obtained.channels;
  if (got == 0) device.silentFrames += bytes / frameBytes;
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

// Opens the default device for `device`, paused; false (SDL_GetError() says why) when
// there is none.
bool openDevice(SdlAudioOutput::Device& device) {
  SDL_AudioSpec want{};
  want.freq = device.wantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = fillDeviceBuffer;
  want.userdata = &device;
  device.idle = device.stream == nullptr;
  device.silentFrames = 0;
  device.id = SDL_OpenAudioDevice(nullptr, 0, &want, &device.obtained,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  return device.id != 0;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(std::unique_ptr<Device> device) : device_(std::move(device)) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int deviceRate) {
  snd_lib_error_set_handler(ignoreAlsaError);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "vxlorva: no audio (" << SDL_GetError() << "); running without sound\n";
    return nullptr;
  }
  auto device = std::make_unique<Device>();
  device->wantedRate = deviceRate;
  if (!openDevice(*device)) {
    std::cerr << "vxlorva: no audio device (" << SDL_GetError() << "); running without sound\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device->id, 0);
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(std::move(device)));
}

SdlAudioOutput::~SdlAudioOutput() {
  device_->finishClosing();
  if (device_->id != 0) SDL_CloseAudioDevice(device_->id);  // the audio thread has stopped once this returns
  if (device_->stream != nullptr) SDL_FreeAudioStream(device_->stream);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::play(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond, std::uint8_t volume) {
  if (device_->lost) return;
  const bool clip = !samples.empty() && samplesPerSecond > 0;
  if (clip && device_->resting) {
    device_->finishClosing();
    // The device opens again paused and is started below, once the clip is in place.
    if (!openDevice(*device_)) {
      std::cerr << "vxlorva: the audio device did not open again (" << SDL_GetError() << "); running without sound\n";
      device_->lost = true;
      return;
    }
  }
  SDL_AudioStream* next = nullptr;
  if (clip && device_->id != 0) {
    next = SDL_NewAudioStream(AUDIO_F32SYS, 1, static_cast<int>(samplesPerSecond), device_->obtained.format,
                              device_->obtained.channels, device_->obtained.freq);
  }
  if (next != nullptr) {
    // The stream's flush pads the resampler's tail with zero bytes of the input format: for
    // unsigned 8-bit samples that is full scale below silence, heard as a click at every clip's
    // end. Given float samples, the padding is silence.
    std::vector<float> levels(samples.size());
    std::transform(samples.begin(), samples.end(), levels.begin(),
                   [](std::uint8_t sample) { return static_cast<float>(sample) * (1.0F / 128) - 1.0F; });
    // SDL 2.26 drops about the last 512 input samples at the flush when they came in one put of
    // 512 samples or more; a last put of a single sample brings them all out.
    const int bytes = static_cast<int>(levels.size() * sizeof(float));
    const int lastBytes = static_cast<int>(sizeof(float));
    if (bytes > lastBytes) SDL_AudioStreamPut(next, levels.data(), bytes - lastBytes);
    SDL_AudioStreamPut(next, &levels.back(), lastBytes);
    SDL_AudioStreamFlush(next);
  }

  if (device_->id == 0) return;  // resting, and no clip to wake it for
  SDL_LockAudioDevice(device_->id);
  SDL_AudioStream* previous = device_->stream;
  device_->stream = next;
  device_->gain = {static_cast<float>(volume >> 4) / kFullVolume, static_cast<float>(volume & 0x0F) / kFullVolume};
  device_->idle = next == nullptr;
  device_->silentFrames = 0;
  SDL_UnlockAudioDevice(device_->id);
  if (previous != nullptr) SDL_FreeAudioStream(previous);  // the clip cut off
  if (device_->resting) {
    SDL_PauseAudioDevice(device_->id, 0);
    device_->resting = false;
  }
}

// A paused SDL 2 device still runs its thread, handing the driver silence; a closed one costs
// nothing. The device is closed only once it has played a stretch of silence after the clip.
void SdlAudioOutput::restWhenIdle() {
  if (device_->resting || device_->lost || !device_->idle) return;
  if (device_->silentFrames < device_->obtained.freq / kSilenceBeforeRestDivisor) return;
  SDL_LockAudioDevice(device_->id);  // the audio thread runs until the close below
  if (device_->stream != nullptr) SDL_FreeAudioStream(device_->stream);
  device_->stream = nullptr;
  SDL_UnlockAudioDevice(device_->id);
  device_->closed = false;
  device_->closer = std::thread([id = device_->id, &closed = device_->closed] {
    SDL_CloseAudioDevice(id);  // the audio thread has stopped once this returns
    closed = true;
  });
  device_->id = 0;
  device_->resting = true;
}

bool SdlAudioOutput::resting() const { return device_->resting && device_->closed; }

int SdlAudioOutput::deviceRate() const { return device_->obtained.freq; }

bool SdlAudioOutput::idle() const { return device_->idle; }

}  // namespace host

#endif
