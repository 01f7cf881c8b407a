#include "authoring/volume_tools/problem.h"

#include <algorithm>

namespace volume_tools {

void sortByLine(std::vector<Problem>& problems) {
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
}

std::string formatProblem(const std::string& file, const Problem& problem) {
  return file + ":" + std::to_string(problem.line) + ": " + problem.message;
}

std::string counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace volume_tools
