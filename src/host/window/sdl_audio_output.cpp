#include "host/window/sdl_audio_output.h"

#if defined(VXL_WITH_SDL)

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace host {

namespace {

constexpr int kBufferFrames = 512;  // about 11 ms at 48 kHz: a new clip is heard at once
constexpr float kFullVolume = 15.0F;
// The silence a device plays after a clip before it is closed: a tenth of a second, many times
// what the driver and the sound server keep queued, so that closing cuts nothing off.
constexpr int kSilenceBeforeRestDivisor = 10;
// While the device is open, the output's thread looks this often whether it may close it.
constexpr auto kRestCheck = std::chrono::milliseconds(20);
// A clip that waited longer than this for the device to open is not played late.
constexpr auto kStaleClip = std::chrono::milliseconds(500);
// How long the output's end waits for its thread; one stuck in the device is left to the process's end.
constexpr auto kEndPatience = std::chrono::milliseconds(500);

struct Clip {
  // The samples as float, -1 to 1, so that the resampler's padding is silence; none stops the clip
  // that plays.
  std::vector<float> levels;
  int rate = 0;
  std::uint8_t volume = 0;
  std::chrono::steady_clock::time_point given;
};

}  // namespace

struct SdlAudioOutput::Device {
  // Handed over by the program's thread, under `mutex`.
  std::mutex mutex;
  std::condition_variable wake;
  std::optional<Clip> waiting;
  bool ending = false;
  bool finished = false;  // the thread has let go of SDL

  // Seen by every thread.
  std::atomic<bool> idle{true};     // no clip waits or plays
  std::atomic<bool> resting{true};  // the device is closed and no clip waits
  std::atomic<bool> silent{false};  // given up: no device, or one that did not open again
  std::atomic<int> rate{0};

  // The output's thread and SDL's audio thread: the clip playing and its gain for the left and
  // right channel, changed only under the device lock.
  SDL_AudioDeviceID id = 0;
  SDL_AudioSpec obtained{};
  int wantedRate = 0;
  bool started = false;  // SDL's audio is up
  SDL_AudioStream* stream = nullptr;
  std::array<float, 2> gain{};
  std::atomic<bool> streamDone{true};
  // Frames of silence handed to the device since the last clip came out; once they outlast what
  // the device holds in its own buffers, the clip has been heard to its end.
  std::atomic<int> silentFrames{0};

  void run();
  bool open();
  void start(Clip clip);
  void close();
  void giveUp(const std::string& why);
};

namespace {

void SDLCALL fillDeviceBuffer(void* userdata, Uint8* out, int bytes) {
  auto& device = *static_cast<SdlAudioOutput::Device*>(userdata);
  int got = 0;
  if (device.stream != nullptr) {
    got = SDL_AudioStreamGet(device.stream, out, bytes);
    if (got < 0) got = 0;
    if (got < bytes && SDL_AudioStreamAvailable(device.stream) == 0) device.streamDone = true;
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

// ALSA reports a missing card in several lines of its own; the one line of giveUp() says it all.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// Opens the default device, paused; false, and silent for good, when there is none.
bool SdlAudioOutput::Device::open() {
  if (!started) {
    snd_lib_error_set_handler(ignoreAlsaError);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      giveUp(std::string("no audio (") + SDL_GetError() + ")");
      return false;
    }
    started = true;
  }
  SDL_AudioSpec want{};
  want.freq = wantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = fillDeviceBuffer;
  want.userdata = this;
  streamDone = true;
  silentFrames = 0;
  const bool before = rate != 0;
  id = SDL_OpenAudioDevice(nullptr, 0, &want, &obtained,
                           SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id == 0) {
    giveUp(std::string(before ? "the audio device did not open again (" : "no audio device (") + SDL_GetError() + ")");
    return false;
  }
  rate = obtained.freq;
  return true;
}

void SdlAudioOutput::Device::giveUp(const std::string& why) {
  std::cerr << "vxlorva: " << why << "; running without sound\n";
  silent = true;
  idle = true;
  resting = true;
}

// The clip replaces whatever plays and the device runs.
void SdlAudioOutput::Device::start(Clip clip) {
  SDL_AudioStream* next = nullptr;
  if (!clip.levels.empty()) {
    next = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.rate, obtained.format, obtained.channels, obtained.freq);
  }
  if (next != nullptr) {
    // SDL 2.26 drops about the last 512 input samples at the flush when they came in one put of
    // 512 samples or more; a last put of a single sample brings them all out.
    const int bytes = static_cast<int>(clip.levels.size() * sizeof(float));
    const int lastBytes = static_cast<int>(sizeof(float));
    if (bytes > lastBytes) SDL_AudioStreamPut(next, clip.levels.data(), bytes - lastBytes);
    SDL_AudioStreamPut(next, &clip.levels.back(), lastBytes);
    SDL_AudioStreamFlush(next);
  }
  SDL_LockAudioDevice(id);
  SDL_AudioStream* previous = stream;
  stream = next;
  gain = {static_cast<float>(clip.volume >> 4) / kFullVolume, static_cast<float>(clip.volume & 0x0F) / kFullVolume};
  streamDone = next == nullptr;
  silentFrames = 0;
  SDL_UnlockAudioDevice(id);
  if (previous != nullptr) SDL_FreeAudioStream(previous);  // the clip cut off
  SDL_PauseAudioDevice(id, 0);
}

// A paused SDL 2 device still runs its thread, handing the driver silence; a closed one costs
// nothing. SDL's close waits for the device to drain (some tens of milliseconds, or as long as a
// pipe's reader takes).
void SdlAudioOutput::Device::close() {
  SDL_CloseAudioDevice(id);  // the audio thread has stopped once this returns
  id = 0;
  if (stream != nullptr) SDL_FreeAudioStream(stream);
  stream = nullptr;
  streamDone = true;
}

void SdlAudioOutput::Device::run() {
  std::unique_lock lock(mutex);
  for (;;) {
    if (id == 0) {
      wake.wait(lock, [&] { return ending || waiting.has_value(); });
    } else {
      wake.wait_for(lock, kRestCheck, [&] { return ending || waiting.has_value(); });
    }
    if (ending) break;
    if (std::optional<Clip> clip = std::exchange(waiting, std::nullopt)) {
      lock.unlock();
      // A clip without samples only stops the one that plays; it opens no device.
      const bool wanted = !clip->levels.empty() || id != 0;
      if (wanted && !silent && (id != 0 || open())) {
        // A clip that waited long for the device (a pipe that found its reader late) is not played late.
        if (std::chrono::steady_clock::now() - clip->given < kStaleClip) start(std::move(*clip));
        resting = false;
      }
      lock.lock();
      if (!waiting && streamDone) idle = true;
      continue;
    }
    if (id == 0) continue;
    // A device that has gone (a pipe whose reader left) is closed at once and opened again for the next clip.
    const bool gone = SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED;
    if (streamDone) idle = true;
    if (gone || (streamDone && silentFrames >= obtained.freq / kSilenceBeforeRestDivisor)) {
      lock.unlock();
      close();
      lock.lock();
      if (!waiting) {
        idle = true;
        resting = true;
      }
    }
  }
  lock.unlock();
  if (id != 0) close();
  if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_TLSCleanup();  // what SDL keeps for this thread (its error text), which SDL did not start
  lock.lock();
  finished = true;
  wake.notify_all();
}

SdlAudioOutput::SdlAudioOutput(int deviceRate) : device_(std::make_shared<Device>()) {
  device_->wantedRate = deviceRate;
  // The device may be a pipe: a reader that leaves must not end the program with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  std::thread([device = device_] { device->run(); }).detach();
}

SdlAudioOutput::~SdlAudioOutput() {
  std::unique_lock lock(device_->mutex);
  device_->ending = true;
  device_->wake.notify_all();
  // A thread held up by the device (opening a pipe that no one reads) keeps the device's state
  // alive and ends with the process.
  device_->wake.wait_for(lock, kEndPatience, [&] { return device_->finished; });
}

void SdlAudioOutput::play(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond, std::uint8_t volume) {
  if (device_->silent) return;
  const bool none = samples.empty() || samplesPerSecond == 0;
  Clip clip{std::vector<float>(none ? 0 : samples.size()), static_cast<int>(samplesPerSecond), volume,
            std::chrono::steady_clock::now()};
  if (!none)
    std::transform(samples.begin(), samples.end(), clip.levels.begin(),
                   [](std::uint8_t sample) { return static_cast<float>(sample) * (1.0F / 128) - 1.0F; });
  const std::lock_guard lock(device_->mutex);
  device_->waiting = std::move(clip);
  device_->idle = false;
  device_->resting = false;
  device_->wake.notify_all();
}

bool SdlAudioOutput::resting() const { return device_->resting; }

int SdlAudioOutput::deviceRate() const { return device_->rate; }

bool SdlAudioOutput::idle() const { return device_->idle; }

bool SdlAudioOutput::silent() const { return device_->silent; }

}  // namespace host

#endif
