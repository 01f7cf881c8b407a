/*
 * Reads key script text into tokens. parseKeyScript splits the text into words and hands each to
 * parseKeyToken, which tries the key names first, then break, a single character and the prefixed
 * forms, and takes the first that fits. A word that fits none, or whose value is out of range,
 * gives nothing, and the first such word ends the parse with an error.
 */
#include "host/headless/key_script.h"

#include <charconv>
#include <optional>

#include "formats/blank_separated.h"
#include "formats/key_table.h"
#include "formats/quoted.h"

namespace host {

namespace {

// The whole text must be digits: from_chars takes no sign for an unsigned type, and the check on
// end refuses "12x". An empty text or a number too large for 32 bits comes back as an error.
std::optional<std::uint32_t> number(std::string_view text, std::uint32_t low, std::uint32_t high) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ScriptToken> parseKeyToken(std::string_view word) {
  const auto key = [](std::uint8_t character, std::uint8_t scan) {
    return ScriptToken{ScriptToken::Kind::key, {character, scan}, 0, {}};
  };
  if (auto named = namedKey(word)) return key(named->character, named->scan);
  if (auto named = hostKey(word)) return key(named->character, named->scan);
  if (word == "break") return ScriptToken{ScriptToken::Kind::ctrlBreak, {}, 0, {}};
  // Printable ASCII without the blank (32) and DEL (127). A byte above 127 fails whether char is
  // signed or not.
  if (word.size() == 1 && word[0] > 32 && word[0] < 127) return key(static_cast<std::uint8_t>(word[0]), 0);
  const auto after = [&](std::string_view prefix) -> std::optional<std::string_view> {
    if (word.substr(0, prefix.size()) != prefix) return std::nullopt;
    return word.substr(prefix.size());
  };
  if (auto n = after("char:")) {
    if (auto code = number(*n, 1, 255)) return key(static_cast<std::uint8_t>(*code), 0);
    return std::nullopt;
  }
  if (auto n = after("scan:")) {
    if (auto code = number(*n, 0, 255)) return key(0, static_cast<std::uint8_t>(*code));
    return std::nullopt;
  }
  if (auto n = after("wait:")) {
    // The longest wait is a day, 86,400,000 ms, which fits 32 bits.
    if (auto ms = number(*n, 0, 24U * 3600 * 1000)) return ScriptToken{ScriptToken::Kind::wait, {}, *ms, {}};
    return std::nullopt;
  }
  if (auto path = after("shot:"); path && !path->empty()) {
    return ScriptToken{ScriptToken::Kind::shot, {}, 0, std::string(*path)};
  }
  if (auto path = after("text:"); path && !path->empty()) {
    return ScriptToken{ScriptToken::Kind::text, {}, 0, std::string(*path)};
  }
  if (auto path = after("view:"); path && !path->empty()) {
    return ScriptToken{ScriptToken::Kind::view, {}, 0, std::string(*path)};
  }
  if (auto place = after("click:")) {
    const std::size_t comma = place->find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = number(place->substr(0, comma), 0, 319);
    // A second comma stays in this part, so "click:1,2,3" is refused by number.
    const auto y = number(place->substr(comma + 1), 0, 199);
    if (!x || !y) return std::nullopt;
    ScriptToken click{ScriptToken::Kind::click, {}, 0, {}};
    click.x = static_cast<std::uint16_t>(*x);
    click.y = static_cast<std::uint16_t>(*y);
    return click;
  }
  return std::nullopt;
}

ParsedScript parseKeyScript(std::string_view script) {
  ParsedScript parsed;
  for (const std::string_view word : formats::blankSeparatedWords(script)) {
    auto next = parseKeyToken(word);
    // The tokens read before the bad word stay in the result, so error has to be looked at first.
    if (!next) {
      parsed.error = "key script: cannot read the token " + formats::quoted(word);
      return parsed;
    }
    parsed.tokens.push_back(std::move(*next));
  }
  return parsed;
}

}  // namespace host
