#include "host/core/options/host_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/key_table.h"
#include "formats/quoted.h"
#include "platform/heap.h"

namespace host {

namespace {

// Host options are the only arguments that begin with two dashes: the program's own options are
// DOS-style ("/NOSOUND", "-P"), so nothing of the program's can be taken for one. That rule is
// simpler than any general parser's, which would claim "-P" and "-NoSound" as its own.
bool isHostOption(const std::string& argument) { return argument.rfind("--", 0) == 0 && argument.size() > 2; }

std::optional<std::uint32_t> wholeNumber(const std::string& text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<platform::TimeOfDay> timeOfDay(const std::string& text) {
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &hour, &minute, &second, &tail) != 3) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return platform::TimeOfDay{static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
                             static_cast<std::uint8_t>(second), 0};
}

constexpr std::size_t kHelpIndent = 24;
constexpr std::size_t kHelpWidth = 100;

// The words of a key script, wrapped to the width of --help's descriptions.
std::string keyScriptWords() {
  const std::string words = namedKeyList() + " (keys), " + hostKeyList() +
                            " (the host's keys), a character, char:N, scan:N, wait:MS, shot:PATH, view:PATH, "
                            "text:PATH, click:X,Y, break";
  std::string text;
  std::string line;
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    if (!line.empty() && kHelpIndent + line.size() + 1 + word.size() > kHelpWidth) {
      text += line + '\n';
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  return text + line;
}

// An option that switches `member` on.
HostOption::Take switchOn(bool HostOptions::*member) {
  return [member](HostOptions& options, const std::string&) {
    options.*member = true;
    return std::string();
  };
}

// An option whose value is kept as it stands in `member`.
HostOption::Take keptAsGiven(std::string HostOptions::*member) {
  return [member](HostOptions& options, const std::string& value) {
    options.*member = value;
    return std::string();
  };
}

const char* const kKeyScriptOnce = "give the key script once: --keys or --keys-file";

std::vector<HostOption> makeTable() {
  return {
      {"headless", "", "no window: keys from --keys, virtual time, screenshots",
       "no window and no sleeping: keys come from `--keys`, time is virtual, screenshots on request",
       switchOn(&HostOptions::headless)},
      {"keys", "\"SCRIPT\"", "headless key script:\n" + keyScriptWords(),
       "the headless key script: a key by its name, `" + namedKeyList() + "`, a host key (`" + hostKeyList() +
           "`: the search panel, the reading list, Back and Forward, as in the "
           "window; see \"Search, history and the reading list\"), a single character, `char:N`, `scan:N` (0 then "
           "scan code N), `wait:MS`, `shot:PATH` (a 320 x 200 PNG of the program's screen in graphics mode, the text "
           "screen as UTF-8 in text mode), `view:PATH` (the screen as the window shows it, with the host's panel, "
           "short line or outlines over it), `text:PATH` (the screen's text, see \"The screen's text\" below), "
           "`click:X,Y` (a click at pixel X, Y of the 320 x 200 screen), `break`; `wait:MS` holds every later "
           "token, shots and further waits included, until that much virtual time has passed, so `wait:20 shot:a "
           "wait:20 shot:b` shows the index's pulse one pass apart; when the script runs out the program gets "
           "Ctrl-Break; a shot that cannot be written ends the run there with exit code 1. A key script needs "
           "`--headless`: without it the run is refused (exit code 2), since a window takes its keys from the "
           "keyboard",
       [](HostOptions& options, const std::string& value) {
         if (options.keyScriptGiven) return std::string(kKeyScriptOnce);
         options.keys = value;
         options.keyScriptGiven = true;
         return std::string();
       }},
      // A long script (a soak runs tens of thousands of keys) does not fit one command-line argument.
      // The file is read by the headless host: one that cannot be read is not a usage error.
      {"keys-file", "FILE", "headless key script read from FILE",
       "the key script read from a file; one that is not found, is a folder, is not readable or is empty ends the "
       "run at once with exit code 1 and the reason",
       [](HostOptions& options, const std::string& value) {
         if (options.keyScriptGiven) return std::string(kKeyScriptOnce);
         options.keysFile = value;
         options.keyScriptGiven = true;
         return std::string();
       }},
      {"clock", "HH:MM:SS", "headless time of day at start (default 12:00:00)",
       "headless: the time of day at the start (default 12:00:00), which seeds the random choices",
       [](HostOptions& options, const std::string& value) {
         options.clock = timeOfDay(value);
         return options.clock ? std::string() : "--clock wants HH:MM:SS, not " + formats::quoted(value);
       }},
      {"heap", "BYTES", "size of the modelled heap", "the size of the modelled PC's heap",
       [](HostOptions& options, const std::string& value) {
         options.heapBytes = wholeNumber(value);
         if (!options.heapBytes || *options.heapBytes > platform::Heap::kMaxBytes) {
           return "--heap wants a number of bytes from 0 to " + std::to_string(platform::Heap::kMaxBytes) + ", not " +
                  formats::quoted(value);
         }
         return std::string();
       }},
      {"data", "DIR",
       "the data pack's folder (default: the current folder when it holds\n"
       "lbm/FONT.LBM, else run/ beside the program, else ../share/vxlorva)",
       "the data pack's folder, in which the program's DOS paths are resolved (default: see \"Setting up and the data "
       "pack\")",
       [](HostOptions& options, const std::string& value) {
         std::error_code error;
         if (!std::filesystem::is_directory(value, error)) {
           return "--data wants a folder, and " + formats::quoted(value) + " is none";
         }
         options.dataFolder = value;
         return std::string();
       }},
      {"sound-log", "FILE", "headless: one line per clip the card plays",
       "headless: one line for every clip the card plays (a log, like a shot, that cannot be written ends the run "
       "there with exit code 1)",
       keptAsGiven(&HostOptions::soundLog)},
      {"debug-log", "FILE", "headless: the program's trace lines (heap on every visit of the menu)",
       "headless: the program's trace lines, such as the largest free block at every visit of the topic menu",
       keptAsGiven(&HostOptions::debugLog)},
      {"port-log", "FILE", "headless: every port read and write of the run, in order",
       "headless: every port read and write of the run in order, one a line (`out 03C9 3F`, `in 022E FF`, "
       "`outw 03D4 0E0A`)",
       keptAsGiven(&HostOptions::portLog)},
      {"scale", "N", "window: integer scale of the 320 x 240 picture (default 3)",
       "window: 320 x 240 times N (default 3); a scale too large for the screen's usable area gives the largest "
       "that fits, with one line saying so",
       [](HostOptions& options, const std::string& value) {
         const auto n = wholeNumber(value);
         if (!n || *n < 1 || *n > 16) return "--scale wants a whole number from 1 to 16, not " + formats::quoted(value);
         options.scale = static_cast<int>(*n);
         return std::string();
       }},
      {"fullscreen", "", "window: start in full screen (Alt+Enter toggles)", "window: start in full screen",
       switchOn(&HostOptions::fullscreen)},
      {"open", "ADDRESS", "start at an entry (vx4lorva/The Lance drive) or an index (vx4lorva)",
       "start at an entry or a volume's index by its address (see Addresses), as the keys a user would type "
       "take the reader there, with nothing shown or heard on the way; a bad address ends with exit code 2",
       keptAsGiven(&HostOptions::openAddress)},
      {"find", "\"WORDS\"", "list the entries that hold all the words: address, name, snippet",
       "write every entry of every volume that holds all the words, one line each: address, name and snippet "
       "separated by tabs, best first; exit code 0 with results, 1 without",
       keptAsGiven(&HostOptions::findWords)},
      {"print", "ADDRESS", "write an entry's name and lines as UTF-8 text",
       "write an entry's name and then its lines as the volume holds them, in UTF-8; a bad address ends with "
       "exit code 2",
       keptAsGiven(&HostOptions::printAddress)},
      {"resume", "", "start where the last run left: its last entry or index",
       "start at the address read last (kept in the state file, see \"Where I was\"), as `--open` would; with no "
       "address kept, or one that leads nowhere now, one line says so and the reader starts at the topic menu",
       switchOn(&HostOptions::resume)},
      {"state-dir", "DIR",
       "keep the reader's state (last address, reading list) in DIR\n"
       "(default $XDG_STATE_HOME/vxlorva; headless: none without it)",
       "the folder of the state file `state.txt` (the last address, the reading list and the entries read last; "
       "default `$XDG_STATE_HOME/vxlorva`, else `~/.local/state/vxlorva`); a headless run keeps a state file only "
       "with this option",
       keptAsGiven(&HostOptions::stateDir)},
      {"help", "", "this text", "the list of options", switchOn(&HostOptions::help)},
      {"version", "", "the version", "the version of the reader (and of its tools and package)",
       switchOn(&HostOptions::version)},
  };
}

const HostOption* findOption(const std::string& name) {
  for (const HostOption& option : hostOptionTable()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// How an option is written: `--name` or `--name VALUE`.
std::string spelling(const HostOption& option) {
  return "--" + option.name + (option.value.empty() ? "" : " " + option.value);
}

}  // namespace

const std::vector<HostOption>& hostOptionTable() {
  static const std::vector<HostOption> table = makeTable();
  return table;
}

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  HostOptions& options = parsed.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // "--" ends the host options: every word after it is the program's, even one with two dashes.
    if (argument == "--") {
      options.programArguments.insert(options.programArguments.end(), arguments.begin() + static_cast<long>(i) + 1,
                                      arguments.end());
      break;
    }
    if (!isHostOption(argument)) {
      options.programArguments.push_back(argument);
      continue;
    }
    std::string name = argument.substr(2);
    std::optional<std::string> value;
    if (const auto equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    const HostOption* option = findOption(name);
    if (option == nullptr) return {options, "unknown option " + formats::quoted("--" + name)};
    if (option->value.empty()) {
      if (value) return {options, "--" + name + " takes no value"};
      value.emplace();
    } else if (!value) {
      if (i + 1 >= arguments.size()) return {options, "--" + name + " wants a value"};
      value = arguments[++i];
    }
    if (std::string error = option->take(options, *value); !error.empty()) return {options, error};
    if (!option->value.empty() && value->empty() &&
        (name == "open" || name == "find" || name == "print" || name == "state-dir")) {
      return {options, "--" + name + " wants " + option->value};
    }
  }
  const int commands = static_cast<int>(!options.openAddress.empty()) + static_cast<int>(!options.findWords.empty()) +
                       static_cast<int>(!options.printAddress.empty()) + static_cast<int>(options.resume);
  if (commands > 1) return {options, "give one of --open, --find, --print and --resume"};
  if (options.resume && options.headless && options.stateDir.empty()) {
    return {options, "--resume in a headless run needs --state-dir DIR (a headless run keeps no state without it)"};
  }
  return parsed;
}

std::string hostUsage() {
  std::string text =
      "usage: vxlorva [host options] [--] [/NOSOUND] [/P N]\n"
      "The program's own options, after / or - in any case: /NOSOUND turns the sound off, /P N shows title\n"
      "picture N (1 to 10). Other words are ignored (each named on stderr) and the program starts.\n"
      "host options (-- ends them):\n";
  for (const HostOption& option : hostOptionTable()) {
    std::string line = "  " + spelling(option);
    line.resize(std::max(line.size() + 1, kHelpIndent), ' ');
    std::istringstream help(option.help);
    std::string helpLine;
    std::getline(help, helpLine);
    text += line + helpLine + '\n';
    while (std::getline(help, helpLine)) text += std::string(kHelpIndent, ' ') + helpLine + '\n';
  }
  return text;
}

std::string hostOptionsMarkdown() {
  std::string text = "| option | what it does |\n|---|---|\n";
  for (const HostOption& option : hostOptionTable()) {
    text += "| `" + spelling(option) + "` | " + option.readme + " |\n";
  }
  return text;
}

namespace {

// Text for a manual page: the help's lines joined, roff's escape character and dashes escaped,
// and a line that would start with a control character guarded.
std::string roffText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else if (c == '\n') out += ' ';
    else out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

std::string hostOptionsManual() {
  std::string text;
  for (const HostOption& option : hostOptionTable()) {
    text += ".TP\n";
    std::string value = option.value;
    std::erase(value, '"');
    if (value.empty()) text += ".B " + roffText("--" + option.name) + '\n';
    else text += ".BI " + roffText("--" + option.name) + " \" " + value + "\"\n";
    text += roffText(option.help) + ".\n";
  }
  return text;
}

}  // namespace host
