// The reader's entry: the host's options are taken off the command line, the chosen host and the
// modelled PC are built, and the program runs on them from its first step to its exit.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "catalogue/commands.h"
#include "host/core/data_folder.h"
#include "host/core/host_choice.h"
#include "host/core/host_options.h"
#include "host/core/program_runner.h"
#include "platform/pc.h"
#include "vxlorva/shell.h"
#include "vxlorva/title_screen.h"

int main(int argc, char** argv) {
  constexpr int kUsageError = 2;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const host::ParsedOptions parsed = host::parseHostOptions(arguments);
  if (!parsed.error.empty()) {
    std::cerr << "vxlorva: " << parsed.error << '\n' << host::hostUsage();
    return kUsageError;
  }
  host::HostOptions options = parsed.options;
  if (options.help) {
    std::cout << host::hostUsage();
    return 0;
  }
  const std::filesystem::path dataFolder =
      host::findDataFolder(options.dataFolder, std::filesystem::current_path(), host::runningExecutable());
  if (!options.findWords.empty() || !options.printAddress.empty() || !options.openAddress.empty()) {
    const catalogue::Catalogue volumes = catalogue::Catalogue::read(dataFolder);
    if (!options.findWords.empty()) return catalogue::findCommand(volumes, options.findWords, std::cout, std::cerr);
    if (!options.printAddress.empty()) {
      return catalogue::printCommand(volumes, options.printAddress, std::cout, std::cerr);
    }
    auto keys = catalogue::openingKeys(volumes, options.openAddress, std::cerr);
    if (!keys) return kUsageError;
    options.openingKeys = std::move(*keys);
  }
  std::unique_ptr<platform::Host> chosen = host::chooseHost(options, arguments, vxlorva::kTitleLine);
  if (!chosen) return 1;
  platform::PcConfig config{dataFolder, options.programArguments,
                            options.heapBytes.value_or(platform::Heap::kDefaultBytes)};
  platform::Pc pc(*chosen, std::move(config));
  // With --open the host starts the port log where the way there ends.
  if (!options.portLog.empty() && options.openingKeys.empty()) pc.ports.startRecording();
  return host::runProgram(pc, vxlorva::programBody);
}
