/*
 * Turns an exception that leaves a tool's body into exit status 1 instead of std::terminate.
 */
#include "shared/tool_usage/guarded_main.h"

#include <cstdio>
#include <exception>

namespace tool_usage {

int runGuarded(std::string_view tool, ToolBody body, int argc, char** argv) {
  const int toolLength = static_cast<int>(tool.size());
  try {
    return body(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%.*s: %s\n", toolLength, tool.data(), e.what());
  } catch (...) {
    // A thrown value not derived from std::exception has no what() to print.
    std::fprintf(stderr, "%.*s: an unexpected failure\n", toolLength, tool.data());
  }
  return 1;
}

}  // namespace tool_usage
