#include "shared/tool_usage/tool_command_line.h"

#include <algorithm>
#include <cstdio>

#include "formats/quoted.h"
#include "formats/standard_output.h"
#include "formats/version.h"
#include "shared/tool_usage/usage_error.h"

namespace tool_usage {

namespace {

// Prints `text` and ends the tool: 0, or 1 when standard output did not take it.
int printAndEnd(const Tool& tool, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return formats::checkedExit(tool.name, 0);
}

// The reason of a parse error, in the tools' own words: CLI11's messages show the argument raw.
std::string reasonOf(const CLI::ParseError& error, const CLI::App& app) {
  const std::vector<std::string> extra = app.remaining();
  if (!extra.empty()) {
    const std::string& first = extra.front();
    if (first.size() > 1 && first[0] == '-') return "unknown option " + formats::quoted(first);
    return "unexpected argument " + formats::quoted(first);
  }
  const std::string message = error.what();
  // "--dither: 1 required TEXT missing": the option's name is the tool's own.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && message.rfind("--", 0) == 0) {
    return message.substr(0, message.find(':')) + " needs a value";
  }
  return formats::quoted(message);
}

}  // namespace

std::optional<int> parseCommandLine(CLI::App& app, const Tool& tool, std::vector<std::string> arguments) {
  bool help = false;
  bool version = false;
  app.set_help_flag();
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  app.allow_extras(false);
  // CLI11 takes the words last first.
  std::reverse(arguments.begin(), arguments.end());
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& error) {
    // --help and --version are answered even beside a mistake, as a user asking for them wants.
    if (help) return printAndEnd(tool, tool.usage);
    if (version) return printAndEnd(tool, versionLine(tool.name) + "\n");
    return usageError(tool.name, reasonOf(error, app));
  }
  if (help) return printAndEnd(tool, tool.usage);
  if (version) return printAndEnd(tool, versionLine(tool.name) + "\n");
  return std::nullopt;
}

int runCommand(const Tool& tool, std::span<const Command> commands, int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty() || arguments.front().rfind('-', 0) == 0) {
    CLI::App app;
    if (const auto end = parseCommandLine(app, tool, arguments)) return *end;
    // "import, export or check"
    std::string words;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (i > 0) words += i + 1 == commands.size() ? " or " : ", ";
      words += commands[i].word;
    }
    return usageError(tool.name, "no command (" + words + ")");
  }
  const std::string& word = arguments.front();
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  for (const Command& command : commands) {
    if (word == command.word) return formats::checkedExit(tool.name, command.run(rest));
  }
  return usageError(tool.name, "unknown command " + formats::quoted(word));
}

std::string versionLine(std::string_view tool) {
  return std::string(tool) + " (VEXL Lorva) " + std::string(formats::version());
}

}  // namespace tool_usage
