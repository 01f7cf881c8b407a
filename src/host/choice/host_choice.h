// The one place where a run's host is chosen: headless when asked for, else the program's
// interactive host (a window on the desktop, the page in a browser). Each reader program links
// exactly one host-choice library, which defines chooseHost for the interactive host it has:
// vxl_host_choice_window, _launcher, _browser or _headless (none).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/options/host_options.h"
#include "platform/host.h"

namespace host {

// The host for these options; `arguments` is the whole command line after the program's name and
// `title` the window's. Nothing, with one line on stderr saying why, when that host cannot start.
std::unique_ptr<platform::Host> chooseHost(const HostOptions& options, const std::vector<std::string>& arguments,
                                           std::string_view title);

}  // namespace host
