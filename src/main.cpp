// The reader's entry: the host's options are taken off the command line, the chosen host and the
// modelled PC are built, and the program runs on them from its first step to its exit.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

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
  const host::HostOptions& options = parsed.options;
  if (options.help) {
    std::cout << host::hostUsage();
    return 0;
  }
  std::unique_ptr<platform::Host> chosen = host::chooseHost(options, arguments, vxlorva::kTitleLine);
  if (!chosen) return 1;
  platform::PcConfig config{
      host::findDataFolder(options.dataFolder, std::filesystem::current_path(), host::runningExecutable()),
      options.programArguments, options.heapBytes.value_or(platform::Heap::kDefaultBytes)};
  platform::Pc pc(*chosen, std::move(config));
  if (!options.portLog.empty()) pc.ports.startRecording();
  return host::runProgram(pc, vxlorva::programBody);
}
