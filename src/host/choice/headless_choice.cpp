// The host choice of a reader program without an interactive host: headless runs only.
#include "formats/standard_error.h"
#include "host/choice/host_choice.h"
#include "host/headless/headless_host.h"

namespace host {

std::unique_ptr<platform::Host> chooseHost(const HostOptions& options, const std::vector<std::string>&,
                                           std::string_view) {
  if (options.headless) return makeHeadlessHost(options);
  formats::sayOnStandardError("vxlorva: this build has no window host; use --headless");
  return nullptr;
}

}  // namespace host
