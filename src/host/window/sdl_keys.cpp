#include "host/window/sdl_keys.h"

#include <map>
#include <optional>
#include <string>

#include "formats/code_page_437.h"
#include "formats/key_table.h"

namespace host {

namespace {

platform::KeyStroke character(std::uint8_t code, std::uint8_t scan) { return {code, scan}; }

// Keys that never type text, by where they sit on the keyboard (so the layout does not matter),
// with their names in the key table.
const std::map<SDL_Scancode, std::string_view>& controlKeys() {
  static const std::map<SDL_Scancode, std::string_view> keys{
      {SDL_SCANCODE_RETURN, "Enter"},  {SDL_SCANCODE_KP_ENTER, "Enter"},
      {SDL_SCANCODE_ESCAPE, "Esc"},    {SDL_SCANCODE_BACKSPACE, "Backspace"},
      {SDL_SCANCODE_TAB, "Tab"},       {SDL_SCANCODE_HOME, "Home"},
      {SDL_SCANCODE_UP, "Up"},         {SDL_SCANCODE_PAGEUP, "PgUp"},
      {SDL_SCANCODE_LEFT, "Left"},     {SDL_SCANCODE_RIGHT, "Right"},
      {SDL_SCANCODE_END, "End"},       {SDL_SCANCODE_DOWN, "Down"},
      {SDL_SCANCODE_PAGEDOWN, "PgDn"}, {SDL_SCANCODE_INSERT, "Insert"},
      {SDL_SCANCODE_DELETE, "Delete"}, {SDL_SCANCODE_F1, "F1"},
      {SDL_SCANCODE_F2, "F2"},         {SDL_SCANCODE_F3, "F3"},
      {SDL_SCANCODE_F4, "F4"},         {SDL_SCANCODE_F5, "F5"},
      {SDL_SCANCODE_F6, "F6"},         {SDL_SCANCODE_F7, "F7"},
      {SDL_SCANCODE_F8, "F8"},         {SDL_SCANCODE_F9, "F9"},
      {SDL_SCANCODE_F10, "F10"},       {SDL_SCANCODE_F11, "F11"},
      {SDL_SCANCODE_F12, "F12"},
  };
  return keys;
}

// The keypad's keys while Num Lock is off; with it on they type their digits as text.
const std::map<SDL_Scancode, std::string_view>& keypadKeys() {
  static const std::map<SDL_Scancode, std::string_view> keys{
      {SDL_SCANCODE_KP_7, "Home"},        {SDL_SCANCODE_KP_8, "Up"},    {SDL_SCANCODE_KP_9, "PgUp"},
      {SDL_SCANCODE_KP_4, "Left"},        {SDL_SCANCODE_KP_6, "Right"}, {SDL_SCANCODE_KP_1, "End"},
      {SDL_SCANCODE_KP_2, "Down"},        {SDL_SCANCODE_KP_3, "PgDn"},  {SDL_SCANCODE_KP_0, "Insert"},
      {SDL_SCANCODE_KP_PERIOD, "Delete"},
  };
  return keys;
}

std::optional<platform::KeyStroke> find(const std::map<SDL_Scancode, std::string_view>& keys, SDL_Scancode scancode) {
  const auto found = keys.find(scancode);
  // A key missing from the map gives no value, which lets keyDownAction() go on to its next case.
  if (found == keys.end()) return std::nullopt;
  return namedKey(found->second);
}

}  // namespace

KeyAction keyDownAction(const SDL_Keysym& keysym) {
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (keysym.mod & KMOD_ALT) != 0;
  const SDL_Scancode scancode = keysym.scancode;

  if (ctrl && !alt && (keysym.mod & KMOD_SHIFT) != 0 && keysym.sym == SDLK_c) return {KeyAction::Kind::copyArticle, {}};
  if (ctrl && (keysym.sym == SDLK_c || scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_CANCEL)) {
    return {KeyAction::Kind::ctrlBreak, {}};
  }
  if (alt && !ctrl && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)) {
    return {KeyAction::Kind::toggleFullscreen, {}};
  }
  // Alt with an arrow is the BIOS's own stroke for it (0, then 0x9B or 0x9D), which the reader's
  // session takes as Back and Forward.
  if (alt && !ctrl && scancode == SDL_SCANCODE_LEFT) return {KeyAction::Kind::key, *hostKey("alt+left")};
  if (alt && !ctrl && scancode == SDL_SCANCODE_RIGHT) return {KeyAction::Kind::key, *hostKey("alt+right")};
  if (scancode == SDL_SCANCODE_TAB && (keysym.mod & KMOD_SHIFT) != 0)
    return {KeyAction::Kind::key, *namedKey("ShiftTab")};
  if (auto key = find(controlKeys(), scancode)) return {KeyAction::Kind::key, *key};
  if ((keysym.mod & KMOD_NUM) == 0) {
    if (auto key = find(keypadKeys(), scancode)) return {KeyAction::Kind::key, *key};
  }
  // Ctrl with a letter types the control characters 1 to 26; it types no text.
  if (ctrl && !alt && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    return {KeyAction::Kind::key, character(static_cast<std::uint8_t>(keysym.sym - SDLK_a + 1), 0)};
  }
  return {};
}

}  // namespace host
