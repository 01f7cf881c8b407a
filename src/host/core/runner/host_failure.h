// A host that cannot go on as asked (a screenshot or a log that cannot be written) ends the run
// at that point by throwing this from a wait point, a clip or the program's end: the run ends with
// exit code 1 and the message on stderr, before any later key acts, so that a script's output is
// never taken for complete when part of it is missing.
#pragma once

#include <string>

namespace host {

// Not derived from std::exception, so that it is not taken for a fault of the model.
struct HostFailure {
  std::string message;
};

}  // namespace host
