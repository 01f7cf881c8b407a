// The real audio output, through SDL's disk driver, which writes what the device plays to a file
// at the device's pace: silence while idle, then the clip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(VXL_WITH_SDL)

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

#include "host/window/sdl_audio_output.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace {

using host::SdlAudioOutput;
using namespace std::chrono_literals;

// Generous: the disk driver runs at its own pace, and a slow machine only makes it later.
constexpr auto kPatience = 60s;

struct DiskDevice {
  // `delayMs` is the disk driver's pause between buffers; nothing means real time.
  explicit DiskDevice(std::optional<int> delayMs) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    if (delayMs) setenv("SDL_DISKAUDIODELAY", std::to_string(*delayMs).c_str(), 1);
    else unsetenv("SDL_DISKAUDIODELAY");
  }
  // The interleaved left and right samples written so far: those kept, then the file's.
  std::vector<float> frames() const {
    std::vector<float> samples = kept;
    const std::vector<float> written = fileFrames();
    samples.insert(samples.end(), written.begin(), written.end());
    return samples;
  }
  // Keeps what the file holds: a device opened again starts the file anew.
  void keep() { kept = frames(); }
  std::vector<float> fileFrames() const {
    const std::string bytes = testing_support::fileText(file);
    std::vector<float> samples(bytes.size() / sizeof(float));
    // Before the device has written anything there is nothing to copy (and no buffer to copy into).
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    if (samples.size() % 2 != 0) samples.pop_back();
    return samples;
  }
  testing_support::ScratchFolder folder{"disk-audio"};
  std::filesystem::path file = folder / "audio.raw";
  std::vector<float> kept;
};

bool waitUntilIdle(const SdlAudioOutput& output) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!output.idle()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Waits for the device to rest, which the output's own thread sees to.
bool waitUntilResting(const SdlAudioOutput& output) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!output.resting()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

float level(std::uint8_t sample, int nibble) {
  return (static_cast<float>(sample) * (1.0F / 128) - 1.0F) * (static_cast<float>(nibble) / 15.0F);
}

// The frame index of the first and last left sample louder than `threshold`; with none, the first
// is the number of frames.
std::pair<std::size_t, std::size_t> soundBounds(const std::vector<float>& frames, float threshold) {
  std::size_t first = frames.size() / 2;
  std::size_t last = 0;
  for (std::size_t i = 0; i < frames.size() / 2; ++i) {
    if (std::fabs(frames[2 * i]) > threshold) {
      first = std::min(first, i);
      last = i;
    }
  }
  return {first, last};
}

TEST(SdlAudioOutput, AtTheCardsOwnRateTheDeviceGetsTheClipsSamplesScaledByEachSidesVolume) {
  DiskDevice disk(1);
  std::vector<std::uint8_t> clip(3000);
  for (std::size_t i = 0; i < clip.size(); ++i) {
    clip[i] = static_cast<std::uint8_t>(i * 37 % 256);
    if (clip[i] == 128) clip[i] = 129;  // no sample is silence, so the clip's bounds show
  }
  {
    auto output = std::make_unique<SdlAudioOutput>(11111);
    ASSERT_NE(output, nullptr);
    output->play(clip, 11111, 0xD7);
    ASSERT_TRUE(waitUntilIdle(*output));
    ASSERT_EQ(output->deviceRate(), 11111);
  }
  const std::vector<float> frames = disk.frames();
  const auto [first, last] = soundBounds(frames, 0.0F);
  ASSERT_LT(first, frames.size() / 2) << "no sound in the file";
  EXPECT_EQ(last - first + 1, clip.size());
  for (std::size_t i = 0; i < clip.size() && first + i < frames.size() / 2; ++i) {
    ASSERT_NEAR(frames[2 * (first + i)], level(clip[i], 13), 1e-6) << "left, sample " << i;
    ASSERT_NEAR(frames[2 * (first + i) + 1], level(clip[i], 7), 1e-6) << "right, sample " << i;
  }
}

TEST(SdlAudioOutput, ResampledTheWholeClipComesOutAtItsLengthPitchAndLevel) {
  DiskDevice disk(1);
  // Half a second of a 500 Hz tone at the card's rate, starting and ending near a peak.
  constexpr double kCardRate = 11111;
  constexpr double kTone = 500;
  constexpr double kAmplitude = 100;
  std::vector<std::uint8_t> clip(5555);
  for (std::size_t i = 0; i < clip.size(); ++i) {
    clip[i] = static_cast<std::uint8_t>(
        std::lround(128 + kAmplitude * std::cos(2 * std::numbers::pi * kTone * static_cast<double>(i) / kCardRate)));
  }
  int rate = 0;
  {
    auto output = std::make_unique<SdlAudioOutput>(48000);
    ASSERT_NE(output, nullptr);
    output->play(clip, 11111, 0xDD);
    ASSERT_TRUE(waitUntilIdle(*output));
    rate = output->deviceRate();
  }
  const std::vector<float> frames = disk.frames();
  const auto [first, last] = soundBounds(frames, 0.2F);
  ASSERT_LT(first, frames.size() / 2) << "no sound in the file";

  // Length: the clip's duration within a millisecond; a clip short of its last 512 samples
  // would lack 46 ms.
  const double expectedFrames = static_cast<double>(clip.size()) / kCardRate * rate;
  EXPECT_NEAR(static_cast<double>(last - first + 1), expectedFrames, rate / 1000.0);

  // Pitch and level in the middle half, away from the resampler's edges.
  const std::size_t from = first + (last - first) / 4;
  const std::size_t to = last - (last - first) / 4;
  std::vector<std::size_t> rising;
  double squares = 0;
  double rightSquares = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (frames[2 * i] < 0 && frames[2 * (i + 1)] >= 0) rising.push_back(i);
    squares += frames[2 * i] * frames[2 * i];
    rightSquares += frames[2 * i + 1] * frames[2 * i + 1];
  }
  ASSERT_GE(rising.size(), 10U);
  const double pitch =
      static_cast<double>(rising.size() - 1) * rate / static_cast<double>(rising.back() - rising.front());
  EXPECT_NEAR(pitch, kTone, kTone * 0.005);
  const double expectedRms = kAmplitude / 128 * 13.0 / 15.0 / std::sqrt(2.0);
  EXPECT_NEAR(std::sqrt(squares / static_cast<double>(to - from)), expectedRms, expectedRms * 0.02);
  EXPECT_NEAR(std::sqrt(rightSquares / static_cast<double>(to - from)), expectedRms, expectedRms * 0.02);
}

// The clips end on silence (128); the device must too, with no step on the way: a last frame
// far from zero followed by the device's silence is a click after every key.
TEST(SdlAudioOutput, AClipEndingOnSilenceLeavesTheDeviceOnSilenceWithoutAStep) {
  DiskDevice disk(1);
  constexpr double kCardRate = 11111;
  std::vector<std::uint8_t> clip(3000, 128);
  for (std::size_t i = 0; i < 2500; ++i) {  // a 100 Hz tone fading out, then silence
    const double fade = 1.0 - static_cast<double>(i) / 2500;
    clip[i] = static_cast<std::uint8_t>(
        std::lround(128 + 90 * fade * std::sin(2 * std::numbers::pi * 100 * static_cast<double>(i) / kCardRate)));
  }
  for (const int deviceRate : {48000, 11111}) {
    SCOPED_TRACE(deviceRate);
    {
      auto output = std::make_unique<SdlAudioOutput>(deviceRate);
      ASSERT_NE(output, nullptr);
      output->play(clip, 11111, 0xFF);
      ASSERT_TRUE(waitUntilIdle(*output));
    }
    const std::vector<float> frames = disk.frames();
    ASSERT_FALSE(frames.empty());
    ASSERT_GT(soundBounds(frames, 0.2F).first, 0U) << "the tone was not heard";
    float largestStep = 0;
    std::size_t at = 0;
    for (std::size_t i = 2; i < frames.size(); ++i) {
      const float step = std::fabs(frames[i] - frames[i - 2]);
      if (step > largestStep) {
        largestStep = step;
        at = i / 2;
      }
    }
    EXPECT_LT(largestStep, 0.05F) << "at frame " << at << " of " << frames.size() / 2;
    EXPECT_EQ(frames.back(), 0.0F);
    EXPECT_EQ(frames[frames.size() - 2], 0.0F);
    std::filesystem::remove(disk.file);
  }
}

TEST(SdlAudioOutput, ANewClipCutsTheOneStillPlayingOffAtOnce) {
  DiskDevice disk(std::nullopt);  // real time: the long clip lasts 2.7 seconds
  const std::vector<std::uint8_t> longClip(30000, 200);
  const std::vector<std::uint8_t> shortClip(2000, 50);
  const float longLevel = level(200, 13);
  const float shortLevel = level(50, 13);
  {
    auto output = std::make_unique<SdlAudioOutput>(11111);
    ASSERT_NE(output, nullptr);
    output->play(longClip, 11111, 0xDD);
    const auto until = std::chrono::steady_clock::now() + kPatience;
    const auto longClipHeard = [&] {
      const std::vector<float> frames = disk.frames();
      return soundBounds(frames, 0.0F).first < frames.size() / 2;
    };
    while (!longClipHeard() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    output->play(shortClip, 11111, 0xDD);
    ASSERT_TRUE(waitUntilIdle(*output));
  }
  const std::vector<float> frames = disk.frames();
  std::size_t longFrames = 0;
  std::size_t shortFrames = 0;
  std::optional<std::size_t> lastLong;
  std::optional<std::size_t> firstShort;
  for (std::size_t i = 0; i < frames.size() / 2; ++i) {
    const float left = frames[2 * i];
    if (left == 0) continue;
    if (std::fabs(left - longLevel) < 1e-6) {
      ++longFrames;
      lastLong = i;
      EXPECT_FALSE(firstShort.has_value()) << "the long clip went on after the short one started";
    } else if (std::fabs(left - shortLevel) < 1e-6) {
      ++shortFrames;
      if (!firstShort) firstShort = i;
    } else {
      ADD_FAILURE() << "a sample of neither clip at frame " << i << ": " << left;
      break;
    }
  }
  EXPECT_GT(longFrames, 0U);
  EXPECT_LT(longFrames, longClip.size());
  EXPECT_EQ(shortFrames, shortClip.size());
  ASSERT_TRUE(lastLong && firstShort);
  EXPECT_EQ(*firstShort, *lastLong + 1) << "silence between the cut clip and the next";
}

// Between clips the device rests, closed (the program then idles at nothing), but only after the
// clip and some silence have come out; a clip that comes while it rests is played whole, from its
// first sample, and the silence after each clip is as the device plays it (no step, no cut).
TEST(SdlAudioOutput, TheDeviceRestsOnlyOnceAClipHasComeOutAndWakesForTheNextWhole) {
  DiskDevice disk(1);
  const std::vector<std::uint8_t> first(1500, 200);
  const std::vector<std::uint8_t> second(1700, 50);
  {
    auto output = std::make_unique<SdlAudioOutput>(11111);
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(waitUntilResting(*output)) << "an output that never played must rest too";
    output->play(first, 11111, 0xDD);
    EXPECT_FALSE(output->resting()) << "closed while the clip plays";
    ASSERT_TRUE(waitUntilIdle(*output));
    ASSERT_TRUE(waitUntilResting(*output));
    disk.keep();
    output->play(second, 11111, 0xDD);
    EXPECT_FALSE(output->resting());
    ASSERT_TRUE(waitUntilIdle(*output));
    ASSERT_TRUE(waitUntilResting(*output));
  }
  const std::vector<float> frames = disk.frames();
  std::size_t firstFrames = 0;
  std::size_t secondFrames = 0;
  std::size_t lastSound = 0;
  for (std::size_t i = 0; i < frames.size() / 2; ++i) {
    firstFrames += std::fabs(frames[2 * i] - level(200, 13)) < 1e-6 ? 1 : 0;
    secondFrames += std::fabs(frames[2 * i] - level(50, 13)) < 1e-6 ? 1 : 0;
    if (frames[2 * i] != 0) lastSound = i;
  }
  EXPECT_EQ(firstFrames, first.size());
  EXPECT_EQ(secondFrames, second.size());
  EXPECT_GE(frames.size() / 2 - lastSound - 1, 11111U / 10) << "closed before a tenth of a second of silence";
}

// Waits until the output has given up on the device.
bool waitUntilSilent(const SdlAudioOutput& output) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!output.silent()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A device that will not open again after a rest leaves the output silent, saying so once.
TEST(SdlAudioOutput, ADeviceThatDoesNotOpenAgainLeavesItSilentWithOneLine) {
  DiskDevice disk(1);
  auto output = std::make_unique<SdlAudioOutput>(11111);
  const std::vector<std::uint8_t> clip(500, 200);
  output->play(clip, 11111, 0xDD);
  ASSERT_TRUE(waitUntilIdle(*output));
  ASSERT_TRUE(waitUntilResting(*output));
  setenv("SDL_DISKAUDIOFILE", (disk.file.string() + ".missing/folder/audio.raw").c_str(), 1);
  testing::internal::CaptureStderr();
  output->play(clip, 11111, 0xDD);
  ASSERT_TRUE(waitUntilSilent(*output));
  output->play(clip, 11111, 0xDD);
  output.reset();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("did not open again"), std::string::npos) << err;
  EXPECT_NE(err.find("without sound"), std::string::npos) << err;
}

TEST(SdlAudioOutput, WithoutAnAudioDeviceItIsSilentAndSaysSoInOneLineAtTheFirstClip) {
  for (const char* driver : {"no-such-driver", static_cast<const char*>(nullptr)}) {
    if (driver != nullptr) setenv("SDL_AUDIODRIVER", driver, 1);
    else unsetenv("SDL_AUDIODRIVER");  // SDL's own choice: on a machine without sound, ALSA fails
    testing::internal::CaptureStderr();
    auto output = std::make_unique<SdlAudioOutput>();
    const std::vector<std::uint8_t> clip(500, 200);
    output->play(clip, 11111, 0xDD);
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!output->silent() && output->deviceRate() == 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(1ms);
    }
    const bool silent = output->silent();
    output.reset();
    const std::string err = testing::internal::GetCapturedStderr();
    if (!silent) {
      EXPECT_EQ(driver, nullptr);
      continue;  // this machine has sound
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("without sound"), std::string::npos) << err;
  }
}

// With the sound off no clip comes: then no audio device is opened, nor SDL's audio started, and
// nothing is said, even where there is no device at all.
TEST(SdlAudioOutput, AnOutputThatIsGivenNoClipOpensNothingAndSaysNothing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  {
    SdlAudioOutput output;
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(output.resting());
    EXPECT_FALSE(output.silent());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A device that blocks (a named pipe that nobody reads: opening it waits for a reader) holds up
// only the output's own thread: clips are handed over at once, and the output ends at once.
TEST(SdlAudioOutput, ADeviceThatBlocksNeverHoldsUpTheCaller) {
  const testing_support::ScratchFolder folder("blocking-audio");
  const std::filesystem::path pipe = folder / "audio.pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
  const auto start = std::chrono::steady_clock::now();
  {
    SdlAudioOutput output(11111);
    const std::vector<std::uint8_t> clip(500, 200);
    for (int i = 0; i < 5; ++i) {
      output.play(clip, 11111, 0xDD);
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_FALSE(output.idle());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the caller waited on the device";
  // A reader at last lets the output's thread go on to its end.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  std::this_thread::sleep_for(200ms);
  if (reader >= 0) ::close(reader);
}

}  // namespace

#endif
