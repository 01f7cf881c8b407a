/*
 * Writes console text unchanged, ignoring its attribute, and flushes each time so nothing waits in
 * the buffer.
 */
#include "host/core/console/console_output.h"

#include <cstdio>

namespace host {

void PlainConsole::write(std::string_view text, std::uint8_t) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void PlainConsole::end() { std::fflush(stdout); }

}  // namespace host
