// Any command line for the host: the input's bytes split at each NUL into arguments. This is also
// the page's query string as far as C++ sees it: the page turns ?P=3&nosound&--heap=N into the
// arguments "/P" "3" "/NOSOUND" "--heap=N" for the same main. The host's parser never throws; on
// success the program's arguments are the others in order, none of them a host option (but after
// a "--"), every value
// taken lies in its range, and the program's own reading of its DOS command line (/P N, /NOSOUND)
// picks a picture from 0 (at random) to 10. --data names an outside path that is only looked at
// (any file or folder, /dev/zero or a FIFO among them); --keys-file is only kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/core/options/host_options.h"
#include "platform/heap.h"
#include "vxlorva/shell.h"
#include "vxlorva/vxlorva.h"

namespace {
bool doubleDashed(const std::string& word) { return word.rfind("--", 0) == 0 && word.size() > 2; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) arguments.emplace_back();
    else arguments.back() += static_cast<char>(data[i]);
  }
  const host::ParsedOptions parsed = host::parseHostOptions(arguments);
  if (!parsed.error.empty()) return 0;
  const host::HostOptions& options = parsed.options;
  // Past the first "--" every word is the program's, one with two dashes too.
  const auto end = static_cast<std::size_t>(std::find(arguments.begin(), arguments.end(), "--") - arguments.begin());
  std::size_t from = 0;
  for (const std::string& argument : options.programArguments) {
    // A word with two dashes before the "--" is the host's, so the program's copy is looked for
    // past it (--clock 1 -- --clock 2 gives the program the second).
    while (from < arguments.size() && (arguments[from] != argument || (from < end && doubleDashed(arguments[from])))) {
      ++from;
    }
    if (from == arguments.size()) {
      fuzzing::broken("the program's arguments are not the others in order, or a host option reached the program");
    }
    ++from;
  }
  if (options.scale < 1 || options.scale > 16) fuzzing::broken("a scale out of range");
  if (options.heapBytes && *options.heapBytes > platform::Heap::kMaxBytes) fuzzing::broken("a heap out of range");
  if (host::hostUsage().empty()) fuzzing::broken("no usage text");

  testing_support::TestMachine machine(
      platform::PcConfig{.currentDirectory = fuzzing::scratchFolder(), .arguments = options.programArguments});
  vxlorva::resetProgram();
  vxlorva::Paramspeci();
  if (vxlorva::pic < 0 || vxlorva::pic > 10) fuzzing::broken("a title picture out of range");
  return 0;
}
