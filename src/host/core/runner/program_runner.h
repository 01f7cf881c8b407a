// Runs the program on a machine through its one exit path, and tells the host how it ended.
#pragma once

#include <functional>

#include "platform/pc.h"

namespace host {

// Runs `body` on `pc` (installed as the machine) until it leaves by any way out; returns the
// exit code. A fault of the model itself (a memory access outside every block, say) is reported
// on stderr and gives exit code 70; a host that cannot go on (a HostFailure) gives exit code 1.
int runProgram(platform::Pc& pc, const std::function<void()>& body);

}  // namespace host
