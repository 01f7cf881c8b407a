// The host choice of the page: the browser host, whatever the options say.
#include "host/browser/browser_host.h"
#include "host/choice/host_choice.h"

namespace host {

std::unique_ptr<platform::Host> chooseHost(const HostOptions& options, const std::vector<std::string>&,
                                           std::string_view) {
  return makeBrowserHost(options);
}

}  // namespace host
