/*
 * Sorts the command line into host options and the program's own arguments. parseHostOptions looks
 * each host option up by name in one of two maps: flags, which set a bool, and options with a
 * value, whose setter checks and stores it. A setter returns an error text, empty on success, and
 * the first error ends the parse. hostUsage is written out separately from those maps, so a new
 * option needs an entry in both places.
 */
#include "host/core/host_options.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "host/core/key_table.h"
#include "platform/heap.h"

namespace host {

namespace {

// Host options are the only arguments that begin with two dashes: the program's own options are
// DOS-style ("/NOSOUND", "-P"), so nothing of the program's can be taken for one. That rule is
// simpler than any general parser's, which would claim "-P" and "-NoSound" as its own.
bool isHostOption(const std::string& argument) { return argument.rfind("--", 0) == 0 && argument.size() > 2; }

// from_chars skips no blanks and takes no plus or minus sign here. Empty text and numbers beyond
// 32 bits come back as errors, and the test of `end` refuses text left over, as in "12k".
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
  // `tail` is there to catch text after the seconds: "12:30:00x" converts four items and "12:30"
  // only two, so both are refused. Parts of one digit pass, as in "9:5:0".
  if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &hour, &minute, &second, &tail) != 3) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return platform::TimeOfDay{static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
                             static_cast<std::uint8_t>(second), 0};
}

}  // namespace

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  HostOptions& options = parsed.options;
  using Setter = std::function<std::string(const std::string&)>;
  // The setters hold a reference to `options`, a local of this call, so the map must not outlive
  // it.
  const std::map<std::string, Setter> withValue{
      {"keys",
       [&](const std::string& v) {
         if (!options.keys.empty()) return std::string("give the key script once: --keys or --keys-file");
         options.keys = v;
         return std::string();
       }},
      // A long script (a soak runs tens of thousands of keys) does not fit one command-line argument.
      {"keys-file",
       [&](const std::string& v) {
         if (!options.keys.empty()) return std::string("give the key script once: --keys or --keys-file");
         std::ifstream in(v);
         std::stringstream text;
         text << in.rdbuf();
         // Inserting an empty buffer sets the fail bit of `text`, not of `in`. An empty file
         // therefore passes this test and gets its own message below, while one that did not open
         // is caught here.
         if (!in) return "cannot read the key script " + v;
         options.keys = text.str();
         return options.keys.empty() ? "the key script " + v + " is empty" : std::string();
       }},
      {"clock",
       [&](const std::string& v) {
         // The result is stored before it is tested; a bad time leaves `clock` empty and the error
         // ends the parse.
         options.clock = timeOfDay(v);
         return options.clock ? std::string() : "--clock wants HH:MM:SS, not '" + v + "'";
       }},
      {"heap",
       [&](const std::string& v) {
         options.heapBytes = wholeNumber(v);
         // Zero is accepted, so an empty optional and a value of 0 are different things: not
         // given, and a heap of no bytes.
         if (!options.heapBytes || *options.heapBytes > platform::Heap::kMaxBytes) {
           return "--heap wants a number of bytes from 0 to " + std::to_string(platform::Heap::kMaxBytes) + ", not '" +
                  v + "'";
         }
         return std::string();
       }},
      {"scale",
       [&](const std::string& v) {
         const auto n = wholeNumber(v);
         if (!n || *n < 1 || *n > 16) return "--scale wants a whole number from 1 to 16, not '" + v + "'";
         options.scale = static_cast<int>(*n);
         return std::string();
       }},
      {"data",
       [&](const std::string& v) {
         // With an error code the call does not throw on a file system error; a path that cannot
         // be examined is reported as no folder.
         std::error_code error;
         if (!std::filesystem::is_directory(v, error)) return "--data wants a folder, and " + v + " is none";
         options.dataFolder = v;
         return std::string();
       }},
      {"sound-log",
       [&](const std::string& v) {
         options.soundLog = v;
         return std::string();
       }},
      {"debug-log",
       [&](const std::string& v) {
         options.debugLog = v;
         return std::string();
       }},
      {"port-log",
       [&](const std::string& v) {
         options.portLog = v;
         return std::string();
       }},
  };
  // Each name leads to the bool it sets, inside the same local `options` as the setters write.
  const std::map<std::string, bool*> flags{
      {"headless", &options.headless}, {"fullscreen", &options.fullscreen}, {"help", &options.help}};

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "--" is too short to count as a host option and goes to the program like any other
    // word.
    if (!isHostOption(argument)) {
      options.programArguments.push_back(argument);
      continue;
    }
    std::string name = argument.substr(2);
    std::optional<std::string> value;
    // The split is at the first '=', so a value may hold more of them: "--keys=a=b" gives the name
    // "keys" and the value "a=b". The value is copied out before the name is cut short.
    if (const auto equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    if (auto flag = flags.find(name); flag != flags.end()) {
      if (value) return {options, "--" + name + " takes no value"};
      *flag->second = true;
    } else if (auto setter = withValue.find(name); setter != withValue.end()) {
      if (!value) {
        if (i + 1 >= arguments.size()) return {options, "--" + name + " wants a value"};
        // The next argument is taken whatever it looks like: "--keys --headless" makes
        // "--headless" the script. Moving `i` on keeps the value from being read again as an
        // argument.
        value = arguments[++i];
      }
      // The options filled so far are returned along with the error, so a caller must look at
      // `error` first.
      if (std::string error = setter->second(*value); !error.empty()) return {options, error};
    } else {
      return {options, "unknown option --" + name};
    }
  }
  return parsed;
}

namespace {

// The words of a key script, wrapped under the option's description.
std::string keyScriptWords() {
  // The indent is the column where the descriptions of hostUsage begin; the width counts it in,
  // which leaves 76 characters for words.
  constexpr std::size_t kIndent = 24;
  constexpr std::size_t kWidth = 100;
  const std::string words = namedKeyList() + " (keys), a character, char:N, scan:N, wait:MS, shot:PATH, break";
  std::string text;
  std::string line(kIndent, ' ');
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    // A line longer than the indent already holds a word. Without that test a word too long for
    // the width would first push out a blank line.
    if (line.size() > kIndent && line.size() + 1 + word.size() > kWidth) {
      text += line + '\n';
      line.assign(kIndent, ' ');
    }
    if (line.size() > kIndent) line += ' ';
    line += word;
  }
  // The loop writes a line out only when the next word does not fit, so the last one is still
  // pending here.
  return text + line + '\n';
}

}  // namespace

std::string hostUsage() {
  return "usage: vxlorva [host options] [/NOSOUND] [/P N]\n"
         "host options:\n"
         "  --headless            no window: keys from --keys, virtual time, screenshots\n"
         "  --keys \"SCRIPT\"       headless key script:\n" +
         keyScriptWords() +
         "  --keys-file FILE      headless key script read from FILE\n"
         "  --clock HH:MM:SS      headless time of day at start (default 12:00:00)\n"
         "  --heap BYTES          size of the modelled heap\n"
         "  --data DIR            the data pack's folder (default: the current folder when it holds\n"
         "                        lbm/FONT.LBM, else run/ beside the program, else ../share/vxlorva)\n"
         "  --sound-log FILE      headless: one line per clip the card plays\n"
         "  --debug-log FILE      headless: the program's trace lines (heap on every visit of the menu)\n"
         "  --port-log FILE       headless: every port read and write of the run, in order\n"
         "  --scale N             window: integer scale of the 320 x 240 picture (default 3)\n"
         "  --fullscreen          window: start in full screen (Alt+Enter toggles)\n"
         "  --help                this text\n";
}

}  // namespace host
