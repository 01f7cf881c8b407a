// Any text as a headless key script. The parser either takes every white-space-separated word as
// one token or names the first word it cannot read; every token it makes is one the host can run:
// a key with a character or a scan code, a wait within a day, a shot or a screen's text with a
// path of its own.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/quoted.h"
#include "fuzz_support.h"
#include "host/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const host::ParsedScript parsed = host::parseKeyScript(script);
  std::istringstream split{std::string(script)};
  std::vector<std::string> words;
  for (std::string word; split >> word;) words.push_back(word);
  if (parsed.error.empty()) {
    if (parsed.tokens.size() != words.size()) fuzzing::broken("a word is not one token");
  } else {
    if (parsed.tokens.size() >= words.size()) fuzzing::broken("an error with every word taken");
    const std::string& first = words[parsed.tokens.size()];
    if (parsed.error.find(formats::quoted(first)) == std::string::npos) fuzzing::broken("the error names another word");
  }
  for (std::size_t i = 0; i < parsed.tokens.size(); ++i) {
    const host::ScriptToken& token = parsed.tokens[i];
    switch (token.kind) {
      case host::ScriptToken::Kind::key:
        // Only scan:0 (written in any number of digits) gives a key of two zeros.
        if (token.key.character == 0 && token.key.scan == 0 && words[i].rfind("scan:", 0) != 0) {
          fuzzing::broken("an empty key");
        }
        break;
      case host::ScriptToken::Kind::wait:
        if (token.milliseconds > 24U * 3600 * 1000) fuzzing::broken("a wait longer than a day");
        break;
      case host::ScriptToken::Kind::shot:
        if (token.path.empty() || words[i] != "shot:" + token.path) fuzzing::broken("a shot's path is not its word's");
        break;
      case host::ScriptToken::Kind::text:
        if (token.path.empty() || words[i] != "text:" + token.path) fuzzing::broken("a text's path is not its word's");
        break;
      case host::ScriptToken::Kind::view:
        if (token.path.empty() || words[i] != "view:" + token.path) fuzzing::broken("a view's path is not its word's");
        break;
      case host::ScriptToken::Kind::click:
        if (token.x > 319 || token.y > 199 || words[i].rfind("click:", 0) != 0)
          fuzzing::broken("a click off the frame");
        break;
      case host::ScriptToken::Kind::ctrlBreak:
        if (words[i] != "break") fuzzing::broken("a break from another word");
        break;
    }
  }
  return 0;
}
