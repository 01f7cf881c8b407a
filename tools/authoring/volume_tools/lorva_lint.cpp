// lorva-lint [--strict] FILE...: checks volumes as the reader will read and draw them.
// Summaries and findings on standard output, a file that cannot be read on standard error.
// Exit code 0 when every file is clean, 1 when any has a problem or cannot be read, 2 on a usage error.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/volume_tools/reference_lint.h"
#include "authoring/volume_tools/volume_lint.h"
#include "formats/line_table.h"
#include "formats/quoted.h"
#include "formats/standard_output.h"
#include "shared/tool_files/input_file.h"
#include "shared/tool_usage/guarded_main.h"
#include "shared/tool_usage/tool_command_line.h"
#include "shared/tool_usage/usage_error.h"

namespace {

using tool_usage::usageError;

constexpr std::string_view kTool = "lorva-lint";
constexpr std::string_view kUsage =
    "usage: lorva-lint [--strict] [--] FILE...\n"
    "Checks each volume and prints its size, lines, entry lines by kind and the number of its\n"
    "closing entry, then every problem as FILE:LINE: MESSAGE; a volume without other problems also\n"
    "has its cross-references checked against the data pack it is in (a reference that names no\n"
    "entry, or that two fit equally).\n"
    "  --strict   also report every entry the reader can open that has no line of text\n"
    "  --version  the version\n"
    "A FILE of - is standard input.\n"
    "Exit status: 0 clean, 1 problems found (or a file that cannot be read, or output that cannot be\n"
    "written), 2 usage error.\n";

// Prints the file's summary and problems; true when it is clean.
bool lintFile(const std::string& name, volume_tools::LintOptions options) {
  const tool_files::InputFile file = tool_files::readInputFile(name, vxlorva::kMaxVolumeBytes);
  if (!file.error.empty()) {
    std::fprintf(stderr, "lorva-lint: %s: cannot read: %s\n", formats::quoted(name).c_str(), file.error.c_str());
    return false;
  }
  volume_tools::LintReport report = volume_tools::lintVolume(file.bytes, file.size, options);
  // Cross-references only of a volume the reader can read; standard input has no pack beside it.
  if (report.summary && report.problems.empty() && name != "-") {
    report.problems = volume_tools::referenceProblems(file.bytes, name);
  }
  std::printf("%s\n", volume_tools::formatSummary(name, report).c_str());
  for (const volume_tools::Problem& problem : report.problems) {
    std::printf("%s\n", volume_tools::formatProblem(name, problem).c_str());
  }
  return report.problems.empty();
}

}  // namespace

namespace {

int runTool(int argc, char** argv) {
  std::vector<std::string> files;
  volume_tools::LintOptions options;
  CLI::App app;
  app.add_flag("--strict", options.strict);
  app.add_option("files", files);
  if (const auto end = tool_usage::parseCommandLine(app, {kTool, kUsage}, {argv + 1, argv + argc})) return *end;
  if (files.empty()) return usageError(kTool, "no volume named");

  bool clean = true;
  for (const std::string& name : files) clean = lintFile(name, options) && clean;
  return formats::checkedExit(kTool, clean ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) { return tool_usage::runGuarded(kTool, runTool, argc, argv); }
