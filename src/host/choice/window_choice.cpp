// The host choice of the window program: headless when asked for, else the SDL window in this process.
#include "host/choice/host_choice.h"
#include "host/headless/headless_host.h"
#include "host/window/sdl_window_host.h"

namespace host {

std::unique_ptr<platform::Host> chooseHost(const HostOptions& options, const std::vector<std::string>&,
                                           std::string_view title) {
  if (options.headless) return makeHeadlessHost(options);
  return makeSdlWindowHost(options, title);
}

}  // namespace host
