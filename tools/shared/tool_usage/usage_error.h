// How every authors' tool answers a command line it does not understand: one line naming the tool
// and the reason, then the tool's usage, on stderr; exit code 2.
#pragma once

#include <string_view>

namespace tool_usage {

inline constexpr int kUsageErrorExit = 2;

// Writes the reason and the usage; returns kUsageErrorExit for the tool's main to return.
int usageError(std::string_view tool, std::string_view usage, std::string_view why);

}  // namespace tool_usage
