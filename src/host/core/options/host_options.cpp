/*
 * Reads the command line against one table of options, which also supplies the option list of
 * --help. parseHostOptions passes each host option to takeHostOption, which finds its row, fetches
 * the value and calls the row's `take` to store it in HostOptions. An error text, empty on
 * success, comes back the same way and ends the parse. Rules that concern several options together
 * are tested only after the arguments have been read, so the order in which they were given does
 * not matter.
 */
#include "host/core/options/host_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/blank_separated.h"
#include "formats/key_table.h"
#include "formats/quoted.h"
#include "platform/heap.h"

namespace host {

namespace {

// Host options are the only arguments that begin with two dashes: the program's own options are
// DOS-style ("/NOSOUND", "-P"), so nothing of the program's can be taken for one. That rule is
// simpler than any general parser's, which would claim "-P" and "-NoSound" as its own.
bool isHostOption(const std::string& argument) { return argument.rfind("--", 0) == 0 && argument.size() > 2; }

// The whole text must be digits: "12k" stops before its end, " 12" and "-1" do not start with a
// digit, and empty text has none. A number beyond 32 bits is an error of from_chars.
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
  // Exactly three conversions are wanted. A fourth means that something follows the seconds, as in
  // "12:30:00x"; fewer mean that a part is missing. The widths allow one digit as well as two.
  if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &hour, &minute, &second, &tail) != 3) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return platform::TimeOfDay{static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
                             static_cast<std::uint8_t>(second), 0};
}

// The column where descriptions begin and the full width of a line, shared by the wrapping of the
// key words and the layout in hostUsage, so that the two agree.
constexpr std::size_t kHelpIndent = 24;
constexpr std::size_t kHelpWidth = 100;

// The words of a key script, wrapped to the width of --help's descriptions.
std::string keyScriptWords() {
  const std::string words = namedKeyList() + " (keys), " + hostKeyList() +
                            " (the host's keys), a character, char:N, scan:N, wait:MS, shot:PATH, view:PATH, "
                            "text:PATH (- for standard output), click:X,Y, break";
  std::string text;
  std::string line;
  for (const std::string_view word : formats::blankSeparatedWords(words)) {
    // The line is kept without its indent, which hostUsage adds later, so the indent is counted in
    // here: 76 characters are left for words. A word longer than that gets a line of its own.
    if (!line.empty() && kHelpIndent + line.size() + 1 + word.size() > kHelpWidth) {
      text += line + '\n';
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  // No newline at the end: hostUsage ends each line of a description itself.
  return text + line;
}

// An option that switches `member` on.
HostOption::Take switchOn(bool HostOptions::*member) {
  // The lambda keeps a pointer to the member, not to an object, so one table serves whichever
  // HostOptions a parse passes in.
  return [member](HostOptions& options, const std::string&) {
    options.*member = true;
    return std::string();
  };
}

// An option whose value is kept as it stands in `member`.
HostOption::Take keptAsGiven(std::string HostOptions::*member) {
  return [member](HostOptions& options, const std::string& value) {
    // Nothing is checked here; an empty value for some of these options is refused afterwards in
    // takeHostOption.
    options.*member = value;
    return std::string();
  };
}

// A log's file: "-" is standard output, which the file writer writes straight.
HostOption::Take logFile(std::string HostOptions::*member) {
  return [member](HostOptions& options, const std::string& value) {
    options.*member = value == "-" ? "/dev/stdout" : value;
    return std::string();
  };
}

// Shared by --keys and --keys-file, which exclude each other and may each be given only once.
const char* const kKeyScriptOnce = "give the key script once: --keys or --keys-file";

// Each row holds the name without its dashes, the word for its value, the description and the
// function that stores it. An empty value word marks a switch, which takeHostOption relies on.
// --help lists the rows in this order, and a newline in a description starts a new indented line
// there.
std::vector<HostOption> makeTable() {
  return {
      {"headless", "", "no window: keys from --keys, virtual time, screenshots", switchOn(&HostOptions::headless)},
      {"keys", "\"SCRIPT\"", "headless key script:\n" + keyScriptWords(),
       [](HostOptions& options, const std::string& value) {
         // The flag is tested, not the text, so an empty script from "--keys=" counts as given too
         // and a later --keys-file is refused.
         if (options.keyScriptGiven) return std::string(kKeyScriptOnce);
         options.keys = value;
         options.keyScriptGiven = true;
         return std::string();
       }},
      // A long script (a soak runs tens of thousands of keys) does not fit one command-line argument.
      // The file is read by the headless host: one that cannot be read is not a usage error.
      {"keys-file", "FILE", "headless key script read from FILE (- for standard input)",
       [](HostOptions& options, const std::string& value) {
         if (options.keyScriptGiven) return std::string(kKeyScriptOnce);
         options.keysFile = value;
         options.keyScriptGiven = true;
         return std::string();
       }},
      {"clock", "HH:MM:SS", "headless time of day at start (default 12:00:00)",
       [](HostOptions& options, const std::string& value) {
         // An empty optional after this means that the text was no time; the error then ends the
         // parse.
         options.clock = timeOfDay(value);
         return options.clock ? std::string() : "--clock wants HH:MM:SS, not " + formats::quoted(value);
       }},
      {"heap", "BYTES", "size of the modelled heap",
       [](HostOptions& options, const std::string& value) {
         options.heapBytes = wholeNumber(value);
         // The optional is tested before it is read. 0 is a valid size and differs from an option
         // not given.
         if (!options.heapBytes || *options.heapBytes > platform::Heap::kMaxBytes) {
           return "--heap wants a number of bytes from 0 to " + std::to_string(platform::Heap::kMaxBytes) + ", not " +
                  formats::quoted(value);
         }
         return std::string();
       }},
      {"data", "DIR",
       "the data pack's folder (default: the current folder when it holds\n"
       "lbm/FONT.LBM, else run/ beside the program, else ../share/vxlorva)",
       [](HostOptions& options, const std::string& value) {
         // The error code keeps is_directory from throwing; a path it cannot examine counts as no
         // folder.
         std::error_code error;
         if (!std::filesystem::is_directory(value, error)) {
           return "--data wants a folder, and " + formats::quoted(value) + " is none";
         }
         options.dataFolder = value;
         return std::string();
       }},
      {"sound-log", "FILE", "headless: one line per clip the card plays (- for standard output)",
       logFile(&HostOptions::soundLog)},
      {"debug-log", "FILE", "headless: the program's trace lines (heap on every visit of the menu)",
       logFile(&HostOptions::debugLog)},
      {"port-log", "FILE", "headless: every port read and write of the run, in order", logFile(&HostOptions::portLog)},
      {"scale", "N", "window: integer scale of the 320 x 240 picture (default 3)",
       [](HostOptions& options, const std::string& value) {
         const auto n = wholeNumber(value);
         // The range is tested on the unsigned number, so the cast to int below cannot overflow.
         if (!n || *n < 1 || *n > 16) return "--scale wants a whole number from 1 to 16, not " + formats::quoted(value);
         options.scale = static_cast<int>(*n);
         return std::string();
       }},
      {"fullscreen", "", "window: start in full screen (Alt+Enter toggles)", switchOn(&HostOptions::fullscreen)},
      {"open", "ADDRESS",
       "start at an entry (vx4lorva/The Lance drive), a line of one\n(vx1lorva/The Ninety-Seven Days@65) or an "
       "index (vx4lorva)",
       keptAsGiven(&HostOptions::openAddress)},
      {"find", "\"WORDS\"",
       "list the entries that hold all the words: address (at the line),\nname, snippet (see Search)",
       keptAsGiven(&HostOptions::findWords)},
      {"no-hidden", "", "with --find: list no hidden entry", switchOn(&HostOptions::noHidden)},
      {"print", "ADDRESS", "write an entry's name and lines as UTF-8 text", keptAsGiven(&HostOptions::printAddress)},
      {"links", "ADDRESS", "write an entry's cross-references: line, words, address",
       keptAsGiven(&HostOptions::linksAddress)},
      {"resume", "", "start where the last run left: its last entry or index", switchOn(&HostOptions::resume)},
      {"state-dir", "DIR",
       "keep the reader's state (last address, reading list) in DIR\n"
       "(default $XDG_STATE_HOME/vxlorva; headless: none without it)",
       keptAsGiven(&HostOptions::stateDir)},
      {"help", "", "this text", switchOn(&HostOptions::help)},
      {"version", "", "the version", switchOn(&HostOptions::version)},
  };
}

// The pointer leads into the table, which lives until the program ends, so it stays valid after
// the call. Names must match exactly, case included.
const HostOption* findOption(const std::string& name) {
  for (const HostOption& option : hostOptionTable()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

// The form shown in --help, such as "--scale N" for an option with a value and "--headless" for a
// switch.
std::string spelling(const HostOption& option) {
  return "--" + option.name + (option.value.empty() ? "" : " " + option.value);
}

const std::vector<HostOption>& hostOptionTable() {
  // Built on the first call and unchanged afterwards, so references and pointers to its rows may
  // be kept.
  static const std::vector<HostOption> table = makeTable();
  return table;
}

namespace {

// Takes the host option arguments[at] into `options`, with its value (the next argument when it is
// not given after '='; `at` is moved past it); the error, or nothing. Its own function, never
// inlined: a command line of the program's own words alone (the page's) never runs it, and the
// page's first part holds only what its start runs.
[[gnu::noinline]] std::string takeHostOption(const std::vector<std::string>& arguments, std::size_t& at,
                                             HostOptions& options) {
  std::string name = arguments[at].substr(2);
  std::optional<std::string> value;
  // Only the first '=' splits, so "--find=a=b" looks for "a=b". The value must be copied before
  // `name` is cut.
  if (const auto equals = name.find('='); equals != std::string::npos) {
    value = name.substr(equals + 1);
    name.resize(equals);
  }
  const HostOption* option = findOption(name);
  // The name is quoted here without any value that followed '='.
  if (option == nullptr) return "unknown option " + formats::quoted("--" + name);
  if (option->value.empty()) {
    if (value) return "--" + name + " takes no value";
    // A switch gets an empty value, so that the call of `take` below can read `*value` for both
    // kinds of option.
    value.emplace();
  } else if (!value) {
    if (at + 1 >= arguments.size()) return "--" + name + " wants a value";
    // The next argument is the value even when it begins with dashes: "--find --resume" searches
    // for "--resume". `at` is the caller's loop index, so moving it on here keeps the value from
    // being parsed as an argument.
    value = arguments[++at];
  }
  if (std::string error = option->take(options, *value); !error.empty()) return error;
  // For the first four an empty string in HostOptions means not given, which the tests in
  // parseHostOptions rely on. Letting "--find=" through would make it look as if no search had
  // been asked for. The option's value word completes the message: --open wants ADDRESS.
  if (!option->value.empty() && value->empty() &&
      (name == "open" || name == "find" || name == "print" || name == "links" || name == "state-dir")) {
    return "--" + name + " wants " + option->value;
  }
  return {};
}

}  // namespace

// On an error the options read up to then are returned with it, so `error` must be looked at
// before `options`.
ParsedOptions parseHostOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  HostOptions& options = parsed.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // "--" ends the host options: every word after it is the program's, even one with two dashes.
    if (argument == "--") {
      // When "--" is the last argument the range is empty and nothing is added. The loop is left,
      // not the function, so the tests below still run.
      options.programArguments.insert(options.programArguments.end(), arguments.begin() + static_cast<long>(i) + 1,
                                      arguments.end());
      break;
    }
    if (!isHostOption(argument)) {
      options.programArguments.push_back(argument);
      continue;
    }
    // `i` is passed by reference and comes back on the value when that was an argument of its own;
    // the loop then steps past it.
    parsed.error = takeHostOption(arguments, i, options);
    if (!parsed.error.empty()) return parsed;
  }
  // This counts which commands were given, not how often: --find twice fills one member and counts
  // once, the later words replacing the earlier, while --find with --resume makes 2 and is
  // refused.
  const int commands = static_cast<int>(!options.openAddress.empty()) + static_cast<int>(!options.findWords.empty()) +
                       static_cast<int>(!options.printAddress.empty()) +
                       static_cast<int>(!options.linksAddress.empty()) + static_cast<int>(options.resume);
  if (commands > 1) {
    parsed.error = "give one of --open, --find, --print, --links and --resume";
  } else if (options.noHidden && options.findWords.empty()) {
    // Tested after the loop, so --no-hidden may stand before or after its --find.
    parsed.error = "--no-hidden goes with --find";
  } else if (options.resume && options.headless && options.stateDir.empty()) {
    // Reached only when the two tests above pass, so one message is given at a time.
    parsed.error = "--resume in a headless run needs --state-dir DIR (a headless run keeps no state without it)";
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
    // The description follows on the same line, from the column kHelpIndent.
    std::string line = "  " + spelling(option);
    // Pads with blanks up to column 24: "  --headless" has 12 characters and gets 12 more. A
    // spelling of 24 or more still gets one blank, so it never runs into its description.
    line.resize(std::max(line.size() + 1, kHelpIndent), ' ');
    std::istringstream help(option.help);
    std::string helpLine;
    // The first line of the description stands beside the option and the loop below indents the
    // rest. For --keys that puts "headless key script:" beside the name and the wrapped words
    // under it.
    std::getline(help, helpLine);
    text += line + helpLine + '\n';
    while (std::getline(help, helpLine)) text += std::string(kHelpIndent, ' ') + helpLine + '\n';
  }
  return text;
}

}  // namespace host
