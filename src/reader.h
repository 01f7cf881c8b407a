// The reader from its command line to its exit code: the host's options are taken off the command
// line, the chosen host and the modelled PC are built, and the program runs on them from its first
// step to its exit. The host is the one of the host-choice library the program links.
#pragma once

#include <string>
#include <vector>

namespace reader {

// `arguments` is the command line after the program's name.
int runReader(const std::vector<std::string>& arguments);

}  // namespace reader
