#include "host/terminal/console_choice.h"

#include <unistd.h>

#include "formats/standard_streams.h"
#include "host/terminal/terminal_screen.h"

namespace host {

std::unique_ptr<ConsoleOutput> makeConsoleOutput() {
#if defined(__EMSCRIPTEN__)
  // WebAssembly has no terminal to draw on, whatever its isatty says.
  return std::make_unique<PlainConsole>();
#else
  if (isatty(STDOUT_FILENO) == 0) return std::make_unique<PlainConsole>();
  return std::make_unique<TerminalScreen>(formats::standardOutput(), standardOutputSize, true);
#endif
}

}  // namespace host
