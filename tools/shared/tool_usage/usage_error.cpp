/*
 * Prints a usage error to stderr and hands back the exit status.
 */
#include "shared/tool_usage/usage_error.h"

#include <cstdio>

namespace tool_usage {

int usageError(std::string_view tool, std::string_view why) {
  // The precision of %.*s must be an int; it bounds the read, since a string_view need not end in
  // a null.
  const int toolLength = static_cast<int>(tool.size());
  std::fprintf(stderr, "%.*s: %.*s\nsee %.*s --help\n", toolLength, tool.data(), static_cast<int>(why.size()),
               why.data(), toolLength, tool.data());
  return kUsageErrorExit;
}

}  // namespace tool_usage
