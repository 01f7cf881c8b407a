#include "formats/quoted.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace formats {

namespace {

// The length of the valid UTF-8 character at the start of `text` (2 to 4) and its code point, or a
// length of 0 when the bytes there are not one (a stray continuation byte, an overlong form, a
// surrogate, past U+10FFFF, cut short).
struct Utf8Character {
  std::size_t length = 0;
  std::uint32_t code = 0;
};

Utf8Character multiByteCharacter(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t code = 0;
  unsigned char low = 0x80;  // the range of the second byte, narrowed where a lead allows less
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {};
    code = code << 6 | (next & 0x3Fu);
  }
  return {length, code};
}

// Characters that are valid but would reorder, hide or break the text around them on a terminal.
bool hidesOrReorders(std::uint32_t code) {
  return (code >= 0x80 && code <= 0x9F) ||      // C1 controls (U+009B is a terminal's CSI)
         code == 0xAD ||                        // soft hyphen
         (code >= 0x200B && code <= 0x200F) ||  // zero-width marks, left-to-right and right-to-left marks
         (code >= 0x2028 && code <= 0x202E) ||  // line and paragraph separators, embeddings and overrides
         (code >= 0x2060 && code <= 0x2069) ||  // word joiner, invisible operators, isolates
         code == 0xFEFF;                        // byte-order mark
}

void appendHex(std::string& out, const char* format, std::uint32_t value) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), format, static_cast<unsigned>(value));
  out += text.data();
}

// The escape of one ASCII byte, or nothing when it stands as it is.
const char* asciiEscape(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\v':
      return "\\v";
    case 0x1B:
      return "\\e";
    default:
      return nullptr;
  }
}

// Appends the shown form of `text`'s first character (or byte) to `out`; returns how many bytes it took.
std::size_t appendShown(std::string& out, std::string_view text) {
  const auto c = static_cast<unsigned char>(text[0]);
  if (c < 0x80) {
    if (const char* escape = asciiEscape(c)) out += escape;
    else if (c < 0x20 || c == 0x7F) appendHex(out, "\\x%02X", c);
    else out += static_cast<char>(c);
    return 1;
  }
  const Utf8Character character = multiByteCharacter(text);
  if (character.length == 0) {
    appendHex(out, "\\x%02X", c);
    return 1;
  }
  if (hidesOrReorders(character.code)) appendHex(out, "\\u{%04X}", character.code);
  else out.append(text.substr(0, character.length));
  return character.length;
}

// Whether `text` shows as it stands: every character printable, nothing to escape.
bool isPlain(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::string shown;
    const std::size_t used = appendShown(shown, text.substr(at));
    if (shown.size() != used || shown != text.substr(at, used)) return false;
    at += used;
  }
  return true;
}

}  // namespace

std::string quoted(std::string_view text, std::size_t mostBytes) {
  std::string out = "\"";
  std::size_t at = 0;
  while (at < text.size()) {
    // A character that would end past the limit is left out whole, so no character is cut in two.
    const std::size_t length = multiByteCharacter(text.substr(at)).length;
    if (at + (length == 0 ? 1 : length) > mostBytes) break;
    at += appendShown(out, text.substr(at));
  }
  out += '"';
  if (at < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string quotedWhereNeeded(std::string_view text, std::size_t mostBytes) {
  const bool plain = !text.empty() && text.size() <= mostBytes && text.front() != ' ' && text.back() != ' ' &&
                     text.find_first_of("\"\\") == std::string_view::npos && isPlain(text);
  return plain ? std::string(text) : quoted(text, mostBytes);
}

}  // namespace formats
