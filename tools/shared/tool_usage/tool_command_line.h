// How every authors' tool reads its command line, with CLI11: `--opt=value` and `--opt value`, `--`
// ending the options, `-` a file name like any other (each tool reads it as standard input or
// output), `--help` and `--version` answered at once, and any other trouble a usage error as
// usage_error.h says (one line naming the tool and the reason, the argument quoted, then a pointer
// to --help; exit status 2). The tool adds its own options and its file list to the app first.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tool_usage {

struct Tool {
  std::string_view name;   // "lorva-lint"
  std::string_view usage;  // what --help prints
};

// Parses `arguments` (the words after the program's name, or after its command word) into `app`.
// Nothing when the tool goes on; else the exit status it ends with: 0 after --help or --version (and
// 1 when standard output could not take them), 2 after a usage error.
std::optional<int> parseCommandLine(CLI::App& app, const Tool& tool, std::vector<std::string> arguments);

// "lorva-lint (VEXL Lorva) 0.1.0": what --version prints, from the version of the build and the package.
std::string versionLine(std::string_view tool);

// One command of a tool that has several (`lorva-pic import ...`): its word, and what runs it with
// the words after it, returning the tool's exit status.
struct Command {
  std::string_view word;
  int (*run)(const std::vector<std::string>& arguments);
};

// The whole command line of a tool with commands: before the command only --help and --version are
// taken; no command, or a word that is none, is a usage error naming the commands. What a command
// returns goes through formats::checkedExit, so a standard output that failed is its exit status 1.
int runCommand(const Tool& tool, std::span<const Command> commands, int argc, char** argv);

}  // namespace tool_usage
