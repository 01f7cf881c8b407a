#include "host/core/host_choice.h"

#include <iostream>

// Which interactive host a build has is given by the build: the browser's page, the SDL window
// in this process, or the SDL window as a program of its own beside this one, so that a headless
// run never loads the window's libraries.
#if defined(VXL_BROWSER_HOST)
#include "host/browser/browser_host.h"
#else
#include "host/headless/headless_host.h"
#if defined(VXL_SDL_WINDOW_HOST)
#include "host/window/sdl_window_host.h"
#elif defined(VXL_WINDOW_PROGRAM)
#include "host/launcher/window_program.h"
#endif
#endif

namespace host {

std::unique_ptr<platform::Host> chooseHost(const HostOptions& options,
                                           [[maybe_unused]] const std::vector<std::string>& arguments,
                                           [[maybe_unused]] std::string_view title) {
#if defined(VXL_BROWSER_HOST)
  return makeBrowserHost(options);
#else
  if (options.headless) return makeHeadlessHost(options);
#if defined(VXL_SDL_WINDOW_HOST)
  return makeSdlWindowHost(options, title);
#elif defined(VXL_WINDOW_PROGRAM)
  startWindowProgram(VXL_WINDOW_PROGRAM, arguments);
  return nullptr;
#else
  std::cerr << "vxlorva: this build has no window host; use --headless\n";
  return nullptr;
#endif
#endif
}

}  // namespace host
