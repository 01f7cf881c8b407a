// The host a user meets by default: the screen in a real window, keys from the keyboard, sound
// from the audio device, text mode on the terminal.
#pragma once

#include <memory>
#include <string_view>

#include "host/host_options.h"
#include "platform/host.h"

namespace host {

// A window host from the options, its window titled `title`; nothing, with one line on stderr
// saying why, when there is no display to open a window on (or the build has no window host).
std::unique_ptr<platform::Host> makeWindowHost(const HostOptions& options, std::string_view title);

}  // namespace host
