// A host for tools that draw with the program's own code and never reach a wait point: no keys,
// no time, no sound; console text goes to stderr.
#pragma once

#include <cstdio>

#include "platform/host.h"

namespace host {

class StillHost : public platform::Host {
 public:
  void wait(platform::Pc&, platform::WaitPoint, std::uint32_t) override {}
  platform::TimeOfDay timeOfDay() override { return {}; }
  void playSamples(std::span<const std::uint8_t>, std::uint32_t, std::uint8_t) override {}
  void consoleWrite(std::string_view text, std::uint8_t) override { std::fwrite(text.data(), 1, text.size(), stderr); }
  void programEnded(platform::Pc&, int) override {}
};

}  // namespace host
