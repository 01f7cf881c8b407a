// The window host: the screen in a real window, keys from the keyboard, sound from the audio device.
#pragma once

#include <memory>

#include "host/host_options.h"
#include "platform/host.h"

namespace host {

// A window host from the options, or nothing with the reason on stderr (no display, say).
std::unique_ptr<platform::Host> makeWindowHost(const HostOptions& options);

}  // namespace host
