// The host choice of the command a user runs: headless in this process, or the window program
// beside it with the same command line, so that a headless run never loads the window's libraries.
#include "host/choice/host_choice.h"
#include "host/headless/headless_host.h"
#include "host/launcher/window_program.h"

namespace host {

std::unique_ptr<platform::Host> chooseHost(const HostOptions& options, const std::vector<std::string>& arguments,
                                           std::string_view) {
  if (options.headless) return makeHeadlessHost(options);
  startWindowProgram("vxlorva-window", arguments);
  return nullptr;
}

}  // namespace host
