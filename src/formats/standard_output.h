// Standard output is an output like any file: what a program printed there is flushed and checked
// before it ends, so that `vxlorva --find ship >/dev/full` or a closed pipe is a failure (exit
// status 1, one line naming "standard output" and the reason), never a success.
#pragma once

#include <string>
#include <string_view>

namespace formats {

// Flushes stdout (and so what std::cout and formats::standardOutput wrote). Empty when everything written there so far
// arrived; else the reason, as the system says it ("No space left on device").
std::string standardOutputFailure();

// What main returns: `status`, or 1 when standard output failed, after one line on stderr:
// "PROGRAM: cannot write to standard output: REASON". A status that already says a failure (not 0)
// is kept: the line still says what else went wrong.
int checkedExit(std::string_view program, int status);

}  // namespace formats
