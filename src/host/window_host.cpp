/*
 * Settles at build time which window host exists: the SDL one under VXL_WITH_SDL, otherwise a
 * message on stderr and null.
 */
#include "host/window_host.h"

#include <iostream>

#if VXL_WITH_SDL
#include "host/sdl_window_host.h"
#endif

namespace host {

std::unique_ptr<platform::Host> makeWindowHost(const HostOptions& options, std::string_view title) {
#if VXL_WITH_SDL
  return makeSdlWindowHost(options, title);
#else
  (void)options;
  (void)title;
  std::cerr << "vxlorva: this build has no window host; use --headless\n";
  return nullptr;
#endif
}

}  // namespace host
