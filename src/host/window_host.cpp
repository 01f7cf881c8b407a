#include "host/window_host.h"

#include <iostream>

namespace host {

std::unique_ptr<platform::Host> makeWindowHost(const HostOptions&) {
  std::cerr << "vxlorva: this build has no window host yet; start it with --headless\n";
  return nullptr;
}

}  // namespace host
