// How every authors' tool answers a command line it does not understand: one line naming the tool
// and the reason, then one line pointing to its --help, on stderr; exit code 2. The whole usage is
// not repeated, so that the reason is not scrolled away.
#pragma once

#include <string_view>

namespace tool_usage {

inline constexpr int kUsageErrorExit = 2;

// Writes "TOOL: WHY" and "see TOOL --help"; returns kUsageErrorExit for the tool's main to return.
int usageError(std::string_view tool, std::string_view why);

}  // namespace tool_usage
