// The key script of a headless run: white-space-separated tokens taken in order at the
// program's key tests and key reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace host {

struct ScriptToken {
  enum class Kind { key, wait, shot, text, ctrlBreak, view, click };
  Kind kind;
  platform::KeyStroke key{};     // kind key
  std::uint32_t milliseconds{};  // kind wait
  std::string path;              // kinds shot, text and view
  std::uint16_t x{};             // kind click: the frame pixel clicked
  std::uint16_t y{};
};

struct ParsedScript {
  std::deque<ScriptToken> tokens;
  std::string error;  // empty when every token was understood
};

// Tokens: the name of a key in the key table (Enter, Esc, Up, ...) or of a host key (ctrl+f,
// ctrl+d, alt+left, alt+right); one printable character; char:N (character code 1 to 255); scan:N
// (0, then scan code N); wait:MS; shot:PATH (the program's screen); view:PATH (the screen as the
// window shows it, the host's drawing over it); text:PATH; click:X,Y (a click at frame pixel X, Y);
// break.
ParsedScript parseKeyScript(std::string_view script);
// One token; nothing when the word is none.
std::optional<ScriptToken> parseKeyToken(std::string_view word);

// The longest key script file that is read (a soak of 30,000 keys takes about 200 KB).
inline constexpr std::size_t kLargestKeyScript = 16U << 20;

}  // namespace host
