#include "tool_usage/usage_error.h"

#include <cstdio>

namespace tool_usage {

int usageError(std::string_view tool, std::string_view usage, std::string_view why) {
  std::fprintf(stderr, "%.*s: %.*s\n%.*s", static_cast<int>(tool.size()), tool.data(), static_cast<int>(why.size()),
               why.data(), static_cast<int>(usage.size()), usage.data());
  return kUsageErrorExit;
}

}  // namespace tool_usage
