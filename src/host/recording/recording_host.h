// A host for tests: keys come from a queue, time is virtual, console text and clips are recorded.
// When the queue is used up, the next key test or read presses Ctrl-Break, so no test can hang.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/local_time/local_time.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace testing_support {

struct PlayedClip {
  std::vector<std::uint8_t> samples;
  std::uint32_t samplesPerSecond;
  std::uint8_t volume;
  std::uint64_t atMilliseconds;
};

class RecordingHost : public platform::Host {
 public:
  // Key strokes typed one at a time: the next only after the one before has been read.
  std::deque<platform::KeyStroke> keys;
  std::string console;                          // everything written to the console, line ends as "\n"
  std::vector<std::uint8_t> consoleAttributes;  // one per byte of `console`
  std::vector<PlayedClip> clips;
  std::uint64_t now = 12ULL * 3600 * 1000;  // virtual time of day in milliseconds
  std::uint64_t keyTests = 0;
  std::uint64_t keyReads = 0;
  std::uint64_t delays = 0;
  std::uint64_t delayedMilliseconds = 0;
  bool ended = false;
  int exitCode = -1;

  void typeCharacter(std::uint8_t c) { keys.push_back({c, 0}); }
  void typeExtended(std::uint8_t scan) { keys.push_back({0, scan}); }
  // Types a key code as the program reads it: below 256 a character, else 0 and the scan code.
  void typeKeyCode(std::uint16_t code) {
    if (code < 256) typeCharacter(static_cast<std::uint8_t>(code));
    else typeExtended(static_cast<std::uint8_t>(code - 256));
  }

  void wait(platform::Pc& pc, platform::WaitPoint point, std::uint32_t milliseconds) override {
    switch (point) {
      case platform::WaitPoint::delay:
        ++delays;
        delayedMilliseconds += milliseconds;
        now += milliseconds;
        return;
      case platform::WaitPoint::keyTest:
        ++keyTests;
        break;
      case platform::WaitPoint::keyRead:
        ++keyReads;
        break;
    }
    if (pc.keyboard.keyWaiting()) return;
    if (keys.empty()) {
      pc.keyboard.pressBreak();
      return;
    }
    pc.keyboard.type(keys.front());
    keys.pop_front();
  }

  platform::TimeOfDay timeOfDay() override { return host::timeOfDayAt(now); }

  void playSamples(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond,
                   std::uint8_t volume) override {
    clips.push_back(PlayedClip{{samples.begin(), samples.end()}, samplesPerSecond, volume, now});
  }

  void consoleWrite(std::string_view text, std::uint8_t attribute) override {
    console += text;
    consoleAttributes.insert(consoleAttributes.end(), text.size(), attribute);
  }

  void programEnded(platform::Pc&, int code) override {
    ended = true;
    exitCode = code;
  }
};

// A fresh machine with a recording host, installed as the machine the program runs on.
struct TestMachine {
  explicit TestMachine(platform::PcConfig config = {}) : pc(host, std::move(config)), scope(pc) {}
  RecordingHost host;
  platform::Pc pc;
  platform::MachineScope scope;
};

}  // namespace testing_support
