#include "authoring/volume_tools/problem.h"

#include <algorithm>

#include "formats/quoted.h"

namespace volume_tools {

void sortByLine(std::vector<Problem>& problems) {
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
}

// The file's name as it stands where it is plain, so editors read the line; quoted where it is not,
// so that a name cannot forge a line of the report.
std::string formatProblem(const std::string& file, const Problem& problem) {
  return formats::quotedWhereNeeded(file) + ":" + std::to_string(problem.line) + ": " + problem.message;
}

// The plural just adds "s", so pass only nouns that form it that way; zero gives "0 lines".
std::string counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace volume_tools
