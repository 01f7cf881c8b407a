// The host's own long options, taken off the command line before the program sees it; every other
// argument reaches the program's DOS-style command line unchanged and in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace host {

struct HostOptions {
  bool headless = false;
  std::string keys;                          // --keys, or the text of --keys-file: the key script
  std::optional<platform::TimeOfDay> clock;  // --clock HH:MM:SS
  std::optional<std::uint32_t> heapBytes;    // --heap BYTES
  int scale = 3;                             // --scale N
  bool fullscreen = false;                   // --fullscreen
  std::string soundLog;                      // --sound-log FILE
  std::string debugLog;                      // --debug-log FILE
  std::string portLog;                       // --port-log FILE
  std::string dataFolder;                    // --data DIR: where the program's DOS paths lead
  bool help = false;                         // --help
  std::vector<std::string> programArguments;
};

struct ParsedOptions {
  HostOptions options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments);
std::string hostUsage();

}  // namespace host
