// Where the console goes for a run started from this process: a terminal screen when standard
// output is a terminal, else plain lines.
#pragma once

#include <memory>

#include "host/core/console/console_output.h"

namespace host {

std::unique_ptr<ConsoleOutput> makeConsoleOutput();

}  // namespace host
