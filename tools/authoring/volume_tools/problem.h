// One finding about a volume, tied to the line it is on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace volume_tools {

struct Problem {
  // Line number counted from 1, as editors count.
  std::size_t line;
  std::string message;
  // A problem of this kind means the file is not a sequence of CR LF lines within the limits, so
  // no tool may rewrite it.
  bool blocksRewrite;
};

// Problems in line order; problems on the same line keep the order they were found in.
void sortByLine(std::vector<Problem>& problems);

// "file:line: message".
std::string formatProblem(const std::string& file, const Problem& problem);

// "1 line", "3 lines".
std::string counted(std::size_t count, std::string_view noun);

}  // namespace volume_tools
