// The host's own long options, taken off the command line before the program sees it; every other
// argument reaches the program's DOS-style command line unchanged and in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"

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
  std::string openAddress;                   // --open ADDRESS: start at that entry or index
  std::string findWords;                     // --find "WORDS": list the entries that hold them
  std::string printAddress;                  // --print ADDRESS: write that entry's text
  // The keys that take the program to --open's address, found by the reader's entry from the
  // catalogue; the host types them before any other.
  std::vector<platform::KeyStroke> openingKeys;
  std::vector<std::string> programArguments;
};

struct ParsedOptions {
  HostOptions options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments);
std::string hostUsage();

}  // namespace host
