// The host's own long options, taken off the command line before the program sees it; every other
// argument reaches the program's DOS-style command line unchanged and in order. One table of the
// options gives the parsing and `--help`; the user guide's table of options and the manual page's
// list are made from it by a tool of the build (tools/docs/option_guide/), so that the guide's text
// is not in the reader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"

namespace catalogue {
class Catalogue;
}  // namespace catalogue

namespace host {

struct HostOptions {
  bool headless = false;
  std::string keys;                          // --keys SCRIPT: the key script
  std::string keysFile;                      // --keys-file FILE: the key script is read from FILE
  bool keyScriptGiven = false;               // --keys or --keys-file, which need --headless
  std::optional<platform::TimeOfDay> clock;  // --clock HH:MM:SS
  std::optional<std::uint32_t> heapBytes;    // --heap BYTES
  int scale = 3;                             // --scale N
  bool fullscreen = false;                   // --fullscreen
  std::string soundLog;                      // --sound-log FILE
  std::string debugLog;                      // --debug-log FILE
  std::string portLog;                       // --port-log FILE
  std::string dataFolder;                    // --data DIR: where the program's DOS paths lead
  bool help = false;                         // --help
  bool version = false;                      // --version
  std::string openAddress;                   // --open ADDRESS: start at that entry or index
  std::string findWords;                     // --find "WORDS": list the entries that hold them
  std::string printAddress;                  // --print ADDRESS: write that entry's text
  std::string linksAddress;                  // --links ADDRESS: write that entry's cross-references
  bool noHidden = false;                     // --no-hidden: --find lists no hidden entry
  bool resume = false;                       // --resume: start at the last address read
  std::string stateDir;                      // --state-dir DIR: where the reader's state is kept
  // The keys that take the program to --open's address, found by the reader's entry from the
  // catalogue; the host types them before any other.
  std::vector<platform::KeyStroke> openingKeys;
  // The volumes as the reader's entry read them on the way to those keys, for the session to go on
  // with rather than read them again; nothing when it read none.
  std::shared_ptr<const catalogue::Catalogue> catalogue;
  std::vector<std::string> programArguments;
};

// A value of a host option that a host finds it cannot take once it looks at it (a key script's
// token): thrown by the host's maker, a usage error like those of parseHostOptions (exit status 2).
struct OptionRefused {
  std::string error;
};

struct ParsedOptions {
  HostOptions options;
  std::string error;  // empty when the command line was understood
};

// One host option: `--name`, or `--name VALUE` (also `--name=VALUE`) when it takes a value.
struct HostOption {
  std::string name;   // without the two dashes
  std::string value;  // what stands for its value in --help and the user guide ("FILE"); empty for a switch
  std::string help;   // --help's description; a line break starts a line under the one before
  // Takes the option's value (empty for a switch) into the options; the error, or nothing.
  using Take = std::function<std::string(HostOptions&, const std::string& value)>;
  Take take;
};

// Every host option, in the order --help and the user guide list them.
const std::vector<HostOption>& hostOptionTable();

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments);
// The text of --help.
std::string hostUsage();
// How an option is written: `--name` or `--name VALUE`.
std::string spelling(const HostOption& option);

}  // namespace host
