#include "host/core/options/ignored_words.h"

#include "formats/quoted.h"
#include "platform/command_line.h"

namespace host {

namespace {

// The option's name as the program compares it: the word past its '/' or '-', letters in capitals.
std::string optionName(const std::string& word) {
  std::string name = word.substr(1);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

}  // namespace

std::vector<std::string> ignoredProgramWords(const std::vector<std::string>& programArguments) {
  const platform::CommandLine line(programArguments);
  std::vector<std::string> ignored;
  bool afterP = false;
  for (std::uint16_t i = 1; i <= line.count(); ++i) {
    const std::string word = line.parameter(i);
    const bool option = word[0] == '/' || word[0] == '-';
    const bool numberOfP = afterP && !option;
    afterP = option && optionName(word) == "P";
    if (numberOfP) continue;
    if (!option || (optionName(word) != "NOSOUND" && optionName(word) != "P")) ignored.push_back(word);
  }
  return ignored;
}

namespace {

// The note on words the program ignores. Its own function, never inlined: a start without such
// words (every start of the page) never runs it, and the page's first part holds only what its
// start runs.
[[gnu::noinline]] std::string noteOn(const std::vector<std::string>& ignored) {
  std::string list;
  for (std::size_t i = 0; i < ignored.size(); ++i) {
    if (i > 0) list += i + 1 == ignored.size() ? " and " : ", ";
    list += formats::quoted(ignored[i], 40);
  }
  return "vxlorva: ignoring " + list + ": the program takes only /NOSOUND and /P N (see vxlorva --help)";
}

}  // namespace

std::optional<std::string> ignoredWordsNote(const std::vector<std::string>& programArguments) {
  const std::vector<std::string> ignored = ignoredProgramWords(programArguments);
  if (ignored.empty()) return std::nullopt;
  return noteOn(ignored);
}

}  // namespace host
