// The page's entry: the page's address gives the program's own options and the host's --heap,
// never one of the command line's commands (web/query_words.js refuses every other word), so the
// page starts the reader directly and links none of the commands, nor their output streams.
#include <filesystem>
#include <string>
#include <vector>

#include "host/core/options/host_options.h"
#include "reader_start.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const host::ParsedOptions parsed = host::parseHostOptions(arguments);
  if (!parsed.error.empty()) return reader::usageError(parsed.error);
  const host::HostOptions& options = parsed.options;
  if (options.help || options.version || options.keyScriptGiven || !options.findWords.empty() ||
      !options.printAddress.empty() || !options.openAddress.empty() || !options.linksAddress.empty()) {
    return reader::usageError("the page runs the reader only; the command line's commands are not for it");
  }
  // The page writes the data pack into the program's own files, in the folder it starts in.
  return reader::startReader(options, arguments, std::filesystem::current_path());
}
