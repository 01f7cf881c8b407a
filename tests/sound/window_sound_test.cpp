// The real binary in a real window on a virtual X display, with SDL's disk audio driver standing
// in for the sound card's speaker: a key's step sound comes out whole at the device's rate.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"
#include "window/x_display.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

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
  // `audioFile`, when given, is where the disk driver writes: the program is left only once the
  // device has played half a second past the keys, however slow the machine is.
  void runInWindow(const std::vector<std::string>& environment, const std::vector<std::string>& keys,
                   const fs::path& audioFile = {}) {
    std::vector<std::string> all{display->environment()};
    all.insert(all.end(), environment.begin(), environment.end());
    window_testing::Child program(window_testing::startProcess({VXL_BINARY, "/P", "3"}, VXL_RUN_DIR, all,
                                                               scratch.path() / "out.txt", scratch.path() / "err.txt"));
    const auto found = tool({"search", "--sync", "--name", kTitle});
    ASSERT_EQ(found.exitCode, 0) << "no window: " << found.err;
    const std::string window = found.out.substr(0, found.out.find('\n'));
    tool({"windowfocus", "--sync", window});
    std::vector<std::string> typing{"key", "--window", window};
    typing.insert(typing.end(), keys.begin(), keys.end());
    const auto playedBytes = [&] {
      std::error_code error;
      const auto size = audioFile.empty() ? 0 : fs::file_size(audioFile, error);
      return error ? std::uintmax_t{0} : size;
    }();
    ASSERT_EQ(tool(typing).exitCode, 0);
    std::this_thread::sleep_for(500ms);  // long enough for a step sound to play out
    if (!audioFile.empty()) {
      // Half a second of stereo float frames beyond what had been played when the keys went in.
      const auto enough = playedBytes + static_cast<std::uintmax_t>(kDeviceRate / 2) * 2 * sizeof(float);
      const auto until = std::chrono::steady_clock::now() + 20s;
      std::error_code error;
      while (fs::file_size(audioFile, error) < enough && !error && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
      }
    }
    ASSERT_EQ(tool({"keydown", "--window", window, "Escape"}).exitCode, 0);
    EXPECT_EQ(program.waitForExit(20s), 0);
  }

  std::string errors() const {
    std::ifstream in(scratch.path() / "err.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  window_testing::ScratchFolder scratch;
  std::unique_ptr<window_testing::VirtualDisplay> display;
};

constexpr float kHeard = 0.02F;  // a device sample louder than this counts as heard
constexpr float kGain = 13.0F / 15.0F;  // the program's master volume, 0xDD

// How long a clip file is heard as the card plays it (its bytes from 44 on, at most 32,767) at the
// program's volume, in device frames: from its first to its last sample louder than kHeard.
double heardFrames(const std::string& name) {
  std::ifstream in(fs::path(VXL_RUN_DIR) / "WAVS" / name, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

TEST_F(WindowSound, AStepSoundComesOutWholeThroughTheAudioDevice) {
  const fs::path audio = scratch.path() / "audio.raw";
  ASSERT_NO_FATAL_FAILURE(
      runInWindow({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string()}, {"Up"}, audio));

  std::ifstream in(audio, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  std::size_t first = samples.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < samples.size() / 2; ++i) {
    if (std::fabs(samples[2 * i]) > kHeard) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, samples.size() / 2) << "nothing was heard";
  const double heard = static_cast<double>(last - first + 1);

  // The clip was chosen at random: it must be one of the seven step sounds, at its full length.
  bool matched = false;
  std::string lengths;
  for (const char* name : {"VEXLok1.WAV", "beep22.WAV", "beep29b.WAV", "beep32.WAV", "beep31.WAV", "bleep3b.WAV",
                           "bleep1g.WAV"}) {
    const double expected = heardFrames(name);
    lengths += std::string(" ") + name + "=" + std::to_string(expected);
    // Within 1 ms: the resampler smears each edge by a few frames, no more.
    if (std::fabs(heard - expected) <= kDeviceRate / 1000) matched = true;
  }
  EXPECT_TRUE(matched) << "heard " << heard << " frames; the step sounds last" << lengths;

  // The clips end on silence, and so does the device: no step into the silence after them.
  float largestStep = 0;
  for (std::size_t i = last; i + 1 < samples.size() / 2; ++i) {
    largestStep = std::max(largestStep, std::fabs(samples[2 * (i + 1)] - samples[2 * i]));
  }
  EXPECT_LT(largestStep, 0.05F) << "a click after the clip";
  EXPECT_EQ(samples[samples.size() / 2 * 2 - 2], 0.0F);
}

TEST_F(WindowSound, WithoutAnAudioDeviceTheProgramRunsOnSilentlyWithOneLineOnStderr) {
  ASSERT_NO_FATAL_FAILURE(runInWindow({"SDL_AUDIODRIVER=no-such-driver"}, {"Up", "Down"}));
  const std::string err = errors();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("without sound"), std::string::npos) << err;
}

}  // namespace
