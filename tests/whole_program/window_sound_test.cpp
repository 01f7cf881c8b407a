// The real binary in a real window on a virtual X display, with SDL's disk audio driver standing
// in for the sound card's speaker: a key's step sound comes out whole at the device's rate.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"
#include "support/x_display.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// What the disk driver plays, kept across the device's reopenings (each opens its file anew): the
// driver writes into a pipe that this reads until it is dropped. Holding a writing end of its own,
// it never sees the pipe end between two openings.
class AudioRecording {
 public:
  explicit AudioRecording(fs::path pipe) : pipe_(std::move(pipe)) {
    if (::mkfifo(pipe_.c_str(), 0600) != 0) return;
    reader_ = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
    writer_ = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
    if (reader_ >= 0 && writer_ >= 0) thread_ = std::thread([this] { read(); });
  }
  ~AudioRecording() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (reader_ >= 0) ::close(reader_);
    if (writer_ >= 0) ::close(writer_);
  }
  AudioRecording(const AudioRecording&) = delete;
  AudioRecording& operator=(const AudioRecording&) = delete;

  bool up() const { return thread_.joinable(); }
  const fs::path& pipe() const { return pipe_; }
  // The left and right samples played so far.
  std::vector<float> samples() const {
    const std::lock_guard lock(mutex_);
    std::vector<float> all(bytes_.size() / sizeof(float));
    if (!all.empty()) std::memcpy(all.data(), bytes_.data(), all.size() * sizeof(float));
    all.resize(all.size() / 2 * 2);
    return all;
  }

 private:
  void read() {
    std::vector<char> chunk(1 << 16);
    while (!stop_) {
      pollfd ready{reader_, POLLIN, 0};
      if (::poll(&ready, 1, 20) <= 0) continue;
      const ssize_t got = ::read(reader_, chunk.data(), chunk.size());
      if (got <= 0) continue;
      const std::lock_guard lock(mutex_);
      bytes_.insert(bytes_.end(), chunk.begin(), chunk.begin() + got);
    }
  }

  fs::path pipe_;
  int reader_ = -1;
  int writer_ = -1;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<char> bytes_;
  std::thread thread_;
};

const std::string kTitle = "VEXL: Lorva v1.2";
constexpr double kCardRate = 11111;
constexpr double kDeviceRate = 48000;  // what the output asks for; the disk driver grants it

class WindowSound : public ::testing::Test {
 protected:
  void SetUp() override {
    display = std::make_unique<window_testing::VirtualDisplay>(scratch.path());
    ASSERT_TRUE(display->up()) << "Xvfb did not start (./test installs it)";
  }

  testing_support::BinaryRun tool(const std::vector<std::string>& arguments) {
    return testing_support::runBinary("/usr/bin/xdotool", arguments, scratch.path(), {display->environment()}, 20s);
  }

  // Starts the program, waits for its window, types `keys`, then Esc, and waits for its end.
  // `played`, when given, is asked about the program's process until it holds (or for 20 s,
  // however slow the machine is) before Esc goes in.
  // `arguments` are the program's.
  void runInWindow(const std::vector<std::string>& environment, const std::vector<std::string>& keys,
                   const std::function<bool(pid_t)>& played = {},
                   const std::vector<std::string>& arguments = {"/P", "3"}) {
    // The reader's state goes into the test's folder, never the user's.
    std::vector<std::string> all{display->environment(), "XDG_STATE_HOME=" + (scratch.path() / "state").string()};
    all.insert(all.end(), environment.begin(), environment.end());
    std::vector<std::string> command{VXL_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    window_testing::Child program(window_testing::startProcess(command, VXL_RUN_DIR, all, scratch.path() / "out.txt",
                                                               scratch.path() / "err.txt"));
    const auto found = tool({"search", "--sync", "--name", kTitle});
    ASSERT_EQ(found.exitCode, 0) << "no window: " << found.err;
    const std::string window = found.out.substr(0, found.out.find('\n'));
    tool({"windowfocus", "--sync", window});
    std::vector<std::string> typing{"key", "--window", window};
    typing.insert(typing.end(), keys.begin(), keys.end());
    ASSERT_EQ(tool(typing).exitCode, 0);
    std::this_thread::sleep_for(500ms);  // long enough for a step sound to play out
    if (played) {
      const auto until = std::chrono::steady_clock::now() + 20s;
      while (!played(program.pid()) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(tool({"keydown", "--window", window, "Escape"}).exitCode, 0);
    EXPECT_EQ(program.waitForExit(20s), 0);
  }

  std::string errors() const { return testing_support::fileText(scratch.path() / "err.txt"); }

  testing_support::ScratchFolder scratch{"window"};
  std::unique_ptr<window_testing::VirtualDisplay> display;
};

constexpr float kHeard = 0.02F;         // a device sample louder than this counts as heard
constexpr float kGain = 13.0F / 15.0F;  // the program's master volume, 0xDD

// How long a clip file is heard as the card plays it (its bytes from 44 on, at most 32,767) at the
// program's volume, in device frames: from its first to its last sample louder than kHeard.
double heardFrames(const std::string& name) {
  std::string bytes = testing_support::fileText(fs::path(VXL_RUN_DIR) / "WAVS" / name);
  if (bytes.size() <= 44) return 0;
  bytes.erase(bytes.begin(), bytes.begin() + 44);
  if (bytes.size() > 32767) bytes.resize(32767);
  std::size_t first = bytes.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const float level = (static_cast<float>(static_cast<unsigned char>(bytes[i])) / 128 - 1) * kGain;
    if (std::fabs(level) > kHeard) {
      first = std::min(first, i);
      last = i;
    }
  }
  return first > last ? 0 : static_cast<double>(last - first + 1) / kCardRate * kDeviceRate;
}

// The first and last frame louder than kHeard in interleaved left and right samples; with none,
// the first is the number of frames.
std::pair<std::size_t, std::size_t> heardBounds(const std::vector<float>& samples) {
  std::size_t first = samples.size() / 2;
  std::size_t last = 0;
  for (std::size_t i = 0; i < samples.size() / 2; ++i) {
    if (std::fabs(samples[2 * i]) > kHeard) {
      first = std::min(first, i);
      last = i;
    }
  }
  return {first, last};
}

const std::vector<std::string> kStepSounds{"VEXLok1.WAV", "beep22.WAV",  "beep29b.WAV", "beep32.WAV",
                                           "beep31.WAV",  "bleep3b.WAV", "bleep1g.WAV"};

// Whether `heard` frames are one of the step sounds at its full length (within 1 ms: the
// resampler smears each edge by a few frames, no more).
bool aWholeStepSound(double heard) {
  return std::any_of(kStepSounds.begin(), kStepSounds.end(), [&](const std::string& name) {
    return std::fabs(heard - heardFrames(name)) <= kDeviceRate / 1000;
  });
}

// Whether the process runs a thread of SDL's audio devices (SDL names them so).
bool runsAnAudioThread(pid_t pid) {
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.starts_with("SDLAudio")) return true;
  }
  return false;
}

TEST_F(WindowSound, AStepSoundComesOutWholeThroughTheAudioDevice) {
  AudioRecording recording(scratch.path() / "audio.pipe");
  ASSERT_TRUE(recording.up());
  // Esc goes in once a whole step sound and a tenth of a second of silence after it have played,
  // and the audio device has then been closed: the waiting reader runs no audio thread.
  bool restedAfterTheClip = false;
  const auto stepSoundPlayed = [&](pid_t program) {
    const std::vector<float> samples = recording.samples();
    const auto [first, last] = heardBounds(samples);
    const std::size_t silenceAfter = first <= last ? samples.size() / 2 - last - 1 : 0;
    const bool played = first <= last && static_cast<double>(silenceAfter) >= kDeviceRate / 10 &&
                        aWholeStepSound(static_cast<double>(last - first + 1));
    restedAfterTheClip = played && !runsAnAudioThread(program);
    return restedAfterTheClip;
  };
  ASSERT_NO_FATAL_FAILURE(
      runInWindow({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording.pipe().string()}, {"Up"}, stepSoundPlayed));

  const std::vector<float> samples = recording.samples();
  const auto [first, last] = heardBounds(samples);
  ASSERT_LT(first, samples.size() / 2) << "nothing was heard";
  const double heard = static_cast<double>(last - first + 1);

  // The clip was chosen at random: it must be one of the seven step sounds, at its full length.
  std::string lengths;
  for (const std::string& name : kStepSounds) lengths += " " + name + "=" + std::to_string(heardFrames(name));
  EXPECT_TRUE(aWholeStepSound(heard)) << "heard " << heard << " frames; the step sounds last" << lengths;

  // The clips end on silence, and so does the device: no step into the silence after them.
  float largestStep = 0;
  for (std::size_t i = last; i + 1 < samples.size() / 2; ++i) {
    largestStep = std::max(largestStep, std::fabs(samples[2 * (i + 1)] - samples[2 * i]));
  }
  EXPECT_LT(largestStep, 0.05F) << "a click after the clip";
  EXPECT_EQ(samples[samples.size() - 2], 0.0F);
  EXPECT_TRUE(restedAfterTheClip) << "the audio device still ran while the reader waited for a key";
}

TEST_F(WindowSound, WithoutAnAudioDeviceTheProgramRunsOnSilentlyWithOneLineOnStderr) {
  ASSERT_NO_FATAL_FAILURE(runInWindow({"SDL_AUDIODRIVER=no-such-driver"}, {"Up", "Down"}));
  const std::string err = errors();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("without sound"), std::string::npos) << err;
}

// With the sound off no audio device is opened, so a machine without one hears nothing of it.
TEST_F(WindowSound, WithTheSoundOffNoAudioDeviceIsOpenedAndNothingIsSaid) {
  ASSERT_NO_FATAL_FAILURE(runInWindow({"SDL_AUDIODRIVER=no-such-driver"}, {"Up", "Down"}, {}, {"/P", "3", "/NOSOUND"}));
  EXPECT_EQ(errors(), "");
}

// An audio device that blocks (a named pipe without a reader: each opening waits for one) never
// stops the keys, nor Esc and the program's end.
TEST_F(WindowSound, AnAudioDeviceThatBlocksNeverStopsTheKeysOrEsc) {
  const fs::path pipe = scratch.path() / "unread.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_NO_FATAL_FAILURE(
      runInWindow({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + pipe.string()}, {"Up", "Down", "Down", "Up"}));
  EXPECT_EQ(errors(), "");
}

}  // namespace
