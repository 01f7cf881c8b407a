#include "host/core/console/console_output.h"

#include <iostream>

namespace host {

void PlainConsole::write(std::string_view text, std::uint8_t) { std::cout << text << std::flush; }

void PlainConsole::end() { std::cout << std::flush; }

}  // namespace host
