// How every authors' tool ends when something escapes its work (a library's exception, memory
// running out): one line naming the tool and what escaped, on stderr, and exit code 1.
#pragma once

#include <string_view>

namespace tool_usage {

using ToolBody = int (*)(int argc, char** argv);

// Runs `body` with the tool's arguments and returns its exit code, or 1 after the one line.
int runGuarded(std::string_view tool, ToolBody body, int argc, char** argv);

}  // namespace tool_usage
