/*
 * Formats recorded port accesses as hexadecimal text, one line each, in the order given.
 */
#include "host/headless/port_log.h"

#include <cstdio>

namespace host {

std::string portLogText(const std::vector<platform::PortAccess>& accesses) {
  std::string text;
  // A byte write takes 12 characters and a word write 15; this is only a starting size, and the
  // string grows past it.
  text.reserve(accesses.size() * 13);
  char line[32];
  for (const platform::PortAccess& access : accesses) {
    using Kind = platform::PortAccess::Kind;
    if (access.kind == Kind::outWord) {
      std::snprintf(line, sizeof line, "outw %04X %04X\n", access.port, access.value);
    } else {
      std::snprintf(line, sizeof line, "%s %04X %02X\n", access.kind == Kind::in ? "in" : "out", access.port,
                    access.value);
    }
    text += line;
  }
  return text;
}

}  // namespace host
