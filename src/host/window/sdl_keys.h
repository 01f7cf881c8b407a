// What a key pressed in the window means to the modelled PC: a key stroke for the BIOS buffer
// (a character code, or 0 and the scan code of an extended key), Ctrl-Break, or the window's own
// switch to and from full screen and its copy of the entry being read (Ctrl+Shift+C).
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <string_view>
#include <vector>

#include "formats/code_page_437.h"
#include "platform/keyboard.h"

namespace host {

struct KeyAction {
  enum class Kind { none, key, ctrlBreak, toggleFullscreen, copyArticle };
  Kind kind = Kind::none;
  platform::KeyStroke key{};
};

// The action of a key-down event. Keys that type a printable character give none here: their
// characters come as text (textKeyStrokes), which follows the keyboard layout and Shift.
KeyAction keyDownAction(const SDL_Keysym& keysym);

}  // namespace host
