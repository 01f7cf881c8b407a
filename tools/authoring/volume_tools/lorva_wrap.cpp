// lorva-wrap [-i] FILE: rewraps the body lines of a volume that are wider than the screen.
// Writes the result to standard output, or over FILE with -i; reports on standard error.
// Exit code 0 when every body line now fits, 1 when the file was refused or a line still does
// not fit, 2 on a usage error.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/volume_tools/volume_layout.h"
#include "authoring/volume_tools/volume_wrap.h"
#include "formats/line_table.h"
#include "formats/output_file.h"
#include "formats/quoted.h"
#include "formats/standard_output.h"
#include "shared/tool_files/input_file.h"
#include "shared/tool_usage/guarded_main.h"
#include "shared/tool_usage/tool_command_line.h"
#include "shared/tool_usage/usage_error.h"

namespace {

using tool_usage::usageError;

constexpr std::string_view kTool = "lorva-wrap";
constexpr std::string_view kUsage =
    "usage: lorva-wrap [-i | --in-place] [--] FILE\n"
    "Rewraps the body lines of a volume that are wider than the screen at the spaces between\n"
    "words. Entry lines and lines that fit are kept as they are. Writes the volume to standard\n"
    "output, or back to FILE with -i; reports what it changed on standard error. A FILE of - is\n"
    "standard input (not with -i). --version: the version.\n"
    "Exit status: 0 done, 1 refused, a line still too wide, or output that cannot be written,\n"
    "2 usage error.\n";

// Everything here goes to standard error, because without -i standard output carries the volume
// itself. Details come first, one line each, then a single closing summary.
void reportChanges(const std::string& file, const volume_tools::WrapOutcome& outcome) {
  const std::string name = formats::quotedWhereNeeded(file);
  std::size_t added = 0;
  for (const volume_tools::WrappedLine& w : outcome.wrapped) {
    std::fprintf(stderr, "%s:%zu: wrapped a line reaching column %ld into %zu lines\n", name.c_str(), w.line,
                 w.rightmost, w.newLines);
    // The first of the new lines takes the place of the old one, so a line wrapped into 3 adds 2.
    added += w.newLines - 1;
  }
  for (const volume_tools::Problem& problem : outcome.stillTooWide) {
    std::fprintf(stderr, "%s\n", volume_tools::formatProblem(file, problem).c_str());
  }
  // Stays empty when every line could be wrapped, so both summaries below can append it without a
  // test of their own.
  const std::string unwrappable =
      outcome.stillTooWide.empty()
          ? std::string()
          : "; " + volume_tools::counted(outcome.stillTooWide.size(), "line") + " with a word that cannot be wrapped";
  if (outcome.wrapped.empty() && outcome.stillTooWide.empty()) {
    // Three cases: nothing was too wide, something was too wide but none of it could be wrapped,
    // or at least one line was wrapped. Only the last two can carry the note on lines left over.
    std::fprintf(stderr, "%s: every body line fits the screen; nothing to wrap\n", name.c_str());
  } else if (outcome.wrapped.empty()) {
    std::fprintf(stderr, "%s: no line wrapped%s\n", name.c_str(), unwrappable.c_str());
  } else {
    std::fprintf(stderr, "%s: %s wrapped, %s added%s\n", name.c_str(),
                 volume_tools::counted(outcome.wrapped.size(), "line").c_str(),
                 volume_tools::counted(added, "line").c_str(), unwrappable.c_str());
  }
}

}  // namespace

namespace {

int runTool(int argc, char** argv) {
  std::vector<std::string> files;
  bool inPlace = false;
  CLI::App app;
  app.add_flag("-i,--in-place", inPlace);
  app.add_option("file", files);
  // A value here is the exit code of a run that ends with the command line, so it is returned
  // before any file is looked at.
  if (const auto end = tool_usage::parseCommandLine(app, {kTool, kUsage}, {argv + 1, argv + argc})) return *end;
  if (files.empty()) return usageError(kTool, "no volume named");
  if (files.size() > 1) return usageError(kTool, "one volume at a time");
  const std::string& file = files.front();
  // Checked before reading, so the tool doesn't wait for input whose result it would have nowhere
  // to put.
  if (inPlace && file == "-") return usageError(kTool, "-i rewrites a file in place, and - is standard input");

  const tool_files::InputFile read = tool_files::readInputFile(file, vxlorva::kMaxVolumeBytes);
  if (!read.error.empty()) {
    std::fprintf(stderr, "lorva-wrap: %s: cannot read: %s\n", formats::quoted(file).c_str(), read.error.c_str());
    return 1;
  }
  // A file over the byte limit is read only one byte past it: refused by its size.
  volume_tools::WrapOutcome outcome;
  // The bytes in hand are only the start of such a file, so they never reach wrapVolume.
  // limitProblems gets the full size beside them and can name it in its message.
  if (read.tooLarge(vxlorva::kMaxVolumeBytes)) outcome.refusals = volume_tools::limitProblems(read.bytes, read.size);
  else outcome = volume_tools::wrapVolume(read.bytes);
  // A refusal returns before either way of writing: with -i the file keeps its bytes, and without
  // it standard output stays empty.
  if (!outcome.refusals.empty()) {
    for (const volume_tools::Problem& problem : outcome.refusals) {
      std::fprintf(stderr, "%s\n", volume_tools::formatProblem(file, problem).c_str());
    }
    std::fprintf(stderr, "%s: not changed: lorva-wrap rewrites only files of CR LF lines within the limits\n",
                 formats::quotedWhereNeeded(file).c_str());
    return 1;
  }
  // The report precedes the write, so on a failed write the error follows the list of changes on
  // standard error.
  reportChanges(file, outcome);

  if (inPlace) {
    // With nothing wrapped the file isn't opened for writing at all. Lines that are still too wide
    // don't count as a change.
    if (!outcome.wrapped.empty()) {
      const std::string error = formats::writeWholeFile(file, outcome.bytes);
      if (!error.empty()) {
        std::fprintf(stderr, "lorva-wrap: %s\n", error.c_str());
        return 1;
      }
    }
  } else if (std::fwrite(outcome.bytes.data(), 1, outcome.bytes.size(), stdout) != outcome.bytes.size() ||
             std::fflush(stdout) != 0) {
    return formats::checkedExit(kTool, 1);
  }
  // A line that still doesn't fit gives 1 even though the volume has been written with its other
  // lines wrapped.
  return formats::checkedExit(kTool, outcome.stillTooWide.empty() ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) { return tool_usage::runGuarded(kTool, runTool, argc, argv); }
