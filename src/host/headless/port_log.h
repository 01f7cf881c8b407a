// The port log of a headless run: every port access of the program in order, one line each, so that
// two builds can be shown to drive the modelled hardware the same way.
#pragma once

#include <string>
#include <vector>

#include "platform/port_bus.h"

namespace host {

// Lines such as "out 03C9 3F", "in 022E FF" and "outw 03D4 0E0A" (hexadecimal port, then value).
std::string portLogText(const std::vector<platform::PortAccess>& accesses);

}  // namespace host
