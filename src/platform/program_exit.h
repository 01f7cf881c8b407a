// Every way out of the program (normal end, fatal error report, run-time error report,
// Ctrl-Break) throws this; the entry point catches it, so a test can run a whole program in-process.
#pragma once

namespace platform {

// Not derived from std::exception, so that no handler for ordinary errors can swallow an exit.
struct ProgramExit {
  int code;
};

}  // namespace platform
