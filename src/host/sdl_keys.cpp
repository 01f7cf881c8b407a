/*
 * Translates SDL keyboard input into the key strokes the program reads, along two paths. Key
 * presses that type no text go through `keyDownAction`, which looks at position, modifiers and Num
 * Lock; typed text goes through `textKeyStrokes`, which turns UTF-8 into code page 437. A press
 * that the first path leaves alone gives an empty action, so that a character is not entered by
 * both. The lookup tables are built on first use and then shared.
 */
#include "host/sdl_keys.h"

#include <map>
#include <optional>
#include <string>

#include "host/screenshot.h"

namespace host {

namespace {

platform::KeyStroke character(std::uint8_t code, std::uint8_t scan) { return {code, scan}; }
// A character code of 0 marks a key that is told by its scan code alone.
platform::KeyStroke extended(std::uint8_t scan) { return {0, scan}; }

// Keys that never type text, by where they sit on the keyboard (so the layout does not matter).
const std::map<SDL_Scancode, platform::KeyStroke>& controlKeys() {
  static const std::map<SDL_Scancode, platform::KeyStroke> keys{
      {SDL_SCANCODE_RETURN, character(13, 28)},   {SDL_SCANCODE_KP_ENTER, character(13, 28)},
      {SDL_SCANCODE_ESCAPE, character(27, 1)},    {SDL_SCANCODE_BACKSPACE, character(8, 14)},
      {SDL_SCANCODE_TAB, character(9, 15)},
      {SDL_SCANCODE_HOME, extended(71)},          {SDL_SCANCODE_UP, extended(72)},
      {SDL_SCANCODE_PAGEUP, extended(73)},        {SDL_SCANCODE_LEFT, extended(75)},
      {SDL_SCANCODE_RIGHT, extended(77)},         {SDL_SCANCODE_END, extended(79)},
      {SDL_SCANCODE_DOWN, extended(80)},          {SDL_SCANCODE_PAGEDOWN, extended(81)},
      {SDL_SCANCODE_INSERT, extended(82)},        {SDL_SCANCODE_DELETE, extended(83)},
      {SDL_SCANCODE_F1, extended(59)},            {SDL_SCANCODE_F2, extended(60)},
      {SDL_SCANCODE_F3, extended(61)},            {SDL_SCANCODE_F4, extended(62)},
      {SDL_SCANCODE_F5, extended(63)},            {SDL_SCANCODE_F6, extended(64)},
      {SDL_SCANCODE_F7, extended(65)},            {SDL_SCANCODE_F8, extended(66)},
      {SDL_SCANCODE_F9, extended(67)},            {SDL_SCANCODE_F10, extended(68)},
      {SDL_SCANCODE_F11, extended(133)},          {SDL_SCANCODE_F12, extended(134)},
  };
  return keys;
}

// The keypad's keys while Num Lock is off; with it on they type their digits as text.
const std::map<SDL_Scancode, platform::KeyStroke>& keypadKeys() {
  static const std::map<SDL_Scancode, platform::KeyStroke> keys{
      {SDL_SCANCODE_KP_7, extended(71)}, {SDL_SCANCODE_KP_8, extended(72)}, {SDL_SCANCODE_KP_9, extended(73)},
      {SDL_SCANCODE_KP_4, extended(75)}, {SDL_SCANCODE_KP_6, extended(77)}, {SDL_SCANCODE_KP_1, extended(79)},
      {SDL_SCANCODE_KP_2, extended(80)}, {SDL_SCANCODE_KP_3, extended(81)}, {SDL_SCANCODE_KP_0, extended(82)},
      {SDL_SCANCODE_KP_PERIOD, extended(83)},
  };
  return keys;
}

std::optional<platform::KeyStroke> find(const std::map<SDL_Scancode, platform::KeyStroke>& keys, SDL_Scancode scancode) {
  const auto found = keys.find(scancode);
  if (found == keys.end()) return std::nullopt;
  return found->second;
}

// Decodes one UTF-8 character at `at`, moving `at` past it; nothing for a malformed sequence.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  // The lead byte tells how many bytes follow; 0x80 to 0xBF can only continue a character, so as a
  // lead it is refused.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return std::nullopt;
  // The mask keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. For C3 A9 that
  // is 3, and the loop makes 3 << 6 | 0x29 = 0xE9.
  char32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so decoding resumes with it: in C3 41 the first byte is
    // dropped and 41 is read as "A".
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return std::nullopt;
    code = code << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return code;
}

// Code page 437 by Unicode code point, for the characters 32 to 255.
const std::map<std::string, std::uint8_t>& cp437ByUtf8() {
  static const std::map<std::string, std::uint8_t> table = [] {
    std::map<std::string, std::uint8_t> built;
    // The keys are UTF-8 byte strings, the same form `textKeyStrokes` cuts from its input. Should
    // two codes share a form, `emplace` keeps the lower.
    for (int code = 32; code < 256; ++code) built.emplace(cp437ToUtf8(static_cast<std::uint8_t>(code)), static_cast<std::uint8_t>(code));
    return built;
  }();
  return table;
}

}  // namespace

KeyAction keyDownAction(const SDL_Keysym& keysym) {
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (keysym.mod & KMOD_ALT) != 0;
  const SDL_Scancode scancode = keysym.scancode;

  // This must come before the Ctrl-letter case, which would otherwise type Ctrl-C as character 3.
  if (ctrl && (keysym.sym == SDLK_c || scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_CANCEL)) {
    return {KeyAction::Kind::ctrlBreak, {}};
  }
  // Tested before the control keys, where Alt-Enter would count as a plain Enter. With Ctrl held
  // as well, it does go on to that table.
  if (alt && !ctrl && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)) {
    return {KeyAction::Kind::toggleFullscreen, {}};
  }
  // The control key table ignores Shift and would give a plain Tab, so Shift-Tab is picked out
  // first.
  if (scancode == SDL_SCANCODE_TAB && (keysym.mod & KMOD_SHIFT) != 0) return {KeyAction::Kind::key, extended(15)};
  if (auto key = find(controlKeys(), scancode)) return {KeyAction::Kind::key, *key};
  // With Num Lock on, the keypad digits fall through to the empty action and are left to the text
  // path.
  if ((keysym.mod & KMOD_NUM) == 0) {
    if (auto key = find(keypadKeys(), scancode)) return {KeyAction::Kind::key, *key};
  }
  // Ctrl with a letter types the control characters 1 to 26; it types no text.
  if (ctrl && !alt && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    // Ctrl-A gives 1 and Ctrl-Z gives 26. Combinations with Alt are kept out by the test above.
    return {KeyAction::Kind::key, character(static_cast<std::uint8_t>(keysym.sym - SDLK_a + 1), 0)};
  }
  return {};
}

std::vector<platform::KeyStroke> textKeyStrokes(std::string_view utf8) {
  std::vector<platform::KeyStroke> strokes;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t start = at;
    // Decoding moves `at` by at least one byte even when it fails, so skipping a malformed
    // sequence cannot loop forever.
    if (!nextCodePoint(utf8, at)) continue;
    const auto found = cp437ByUtf8().find(std::string(utf8.substr(start, at - start)));
    // Characters that code page 437 lacks are dropped without a substitute.
    if (found != cp437ByUtf8().end()) strokes.push_back(character(found->second, 0));
  }
  return strokes;
}

}  // namespace host
