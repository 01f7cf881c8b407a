#include "reader.h"

#include <filesystem>
#include <memory>
#include <sstream>

#include "catalogue/commands.h"
#include "formats/standard_output.h"
#include "formats/standard_streams.h"
#include "formats/version.h"
#include "host/core/data_folder/data_folder.h"
#include "host/core/options/host_options.h"
#include "reader_start.h"

namespace reader {

namespace {

constexpr std::string_view kProgram = "vxlorva";

int runReaderUnchecked(const std::vector<std::string>& arguments) {
  const host::ParsedOptions parsed = host::parseHostOptions(arguments);
  if (!parsed.error.empty()) return usageError(parsed.error);
  host::HostOptions options = parsed.options;
  if (options.help) {
    formats::standardOutput() << host::hostUsage();
    return 0;
  }
  if (options.version) {
    formats::standardOutput() << kProgram << " (VEXL Lorva) " << formats::version() << '\n';
    return 0;
  }
  // A window takes its keys from the keyboard; a script would silently be ignored there.
  if (options.keyScriptGiven && !options.headless) {
    return usageError(std::string(options.keysFile.empty() ? "--keys" : "--keys-file") + " needs --headless");
  }
  const std::filesystem::path dataFolder =
      host::findDataFolder(options.dataFolder, std::filesystem::current_path(), host::runningExecutable());
  std::string openingNote;  // --open's line on an entry shown in place of the one asked for
  if (!options.findWords.empty() || !options.printAddress.empty() || !options.openAddress.empty() ||
      !options.linksAddress.empty()) {
    const auto catalogue = std::make_shared<const catalogue::Catalogue>(catalogue::Catalogue::read(dataFolder));
    const catalogue::Catalogue& volumes = *catalogue;
    std::ostream& out = formats::standardOutput();
    std::ostream& err = formats::standardError();
    if (!options.findWords.empty()) {
      return catalogue::findCommand(volumes, options.findWords, out, err, !options.noHidden);
    }
    if (!options.linksAddress.empty()) {
      return catalogue::linksCommand(volumes, options.linksAddress, out, err);
    }
    if (!options.printAddress.empty()) {
      return catalogue::printCommand(volumes, options.printAddress, out, err);
    }
    std::ostringstream note;
    auto keys = catalogue::openingKeys(volumes, options.openAddress, note);
    if (!keys) {
      err << note.str();
      return kUsageError;
    }
    options.openingKeys = std::move(*keys);
    openingNote = note.str();
    options.catalogue = catalogue;
  }
  return startReader(options, arguments, dataFolder, openingNote);
}

}  // namespace

// Whatever the run printed on standard output (--help, --find's lines, the text screen as plain
// lines) must have arrived there: a failed write ends the run with 1 and a line saying why.
int runReader(const std::vector<std::string>& arguments) {
  return formats::checkedExit(kProgram, runReaderUnchecked(arguments));
}

}  // namespace reader
