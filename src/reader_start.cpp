#include "reader_start.h"

#include <cstdio>
#include <memory>

#include "formats/menu_rows.h"
#include "formats/standard_error.h"
#include "host/choice/host_choice.h"
#include "host/core/options/ignored_words.h"
#include "host/core/runner/program_runner.h"
#include "platform/pc.h"
#include "vxlorva/shell.h"

namespace reader {

int usageError(std::string_view error) {
  formats::sayOnStandardError("vxlorva: " + std::string(error) + "\nsee vxlorva --help");
  return kUsageError;
}

int startReader(const host::HostOptions& options, const std::vector<std::string>& arguments,
                const std::filesystem::path& dataFolder, std::string_view openingNote) {
  std::unique_ptr<platform::Host> chosen;
  try {
    chosen = host::chooseHost(options, arguments, formats::kTitleLine);
  } catch (const host::OptionRefused& refused) {
    return usageError(refused.error);
  }
  if (!chosen) return 1;
  // Said once the host is up: a window run becomes the window program first, which says it itself.
  if (!openingNote.empty()) std::fwrite(openingNote.data(), 1, openingNote.size(), stderr);
  if (const auto ignored = host::ignoredWordsNote(options.programArguments)) formats::sayOnStandardError(*ignored);
  platform::PcConfig config{dataFolder, options.programArguments,
                            options.heapBytes.value_or(platform::Heap::kDefaultBytes)};
  platform::Pc pc(*chosen, std::move(config));
  // With --open the host starts the port log where the way there ends.
  if (!options.portLog.empty() && options.openingKeys.empty()) pc.ports.startRecording();
  return host::runProgram(pc, vxlorva::programBody);
}

}  // namespace reader
