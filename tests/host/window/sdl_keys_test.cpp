// Keys of the window as the BIOS gives them to the program: a character code, or 0 and the scan
// code of an extended key; Ctrl-C and Ctrl-Break as Ctrl-Break; Alt+Enter for the window itself.
#include "host/window/sdl_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::KeyAction;
using Kind = host::KeyAction::Kind;

// Builds the key part of an SDL key event by hand. The empty braces zero the members not set here,
// so a case rests on the scancode, the key code and the modifiers alone.
SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.scancode = scancode;
  k.sym = sym;
  k.mod = mod;
  return k;
}

// One row of the table. For Kind::key both bytes count: Enter is 13 with scan code 28, Up is 0
// with scan code 72. For the other kinds they are fillers.
struct KeyCase {
  const char* name;
  SDL_Keysym key;
  Kind kind;
  std::uint8_t character;
  std::uint8_t scan;
};

// Neighbouring rows often differ in one thing only, such as Num Lock on keypad 8. Keys that type
// text must give Kind::none here, because their characters come through textKeyStrokes; a stroke
// from both would type them twice.
TEST(SdlKeys, KeyDownsBecomeBiosKeyStrokes) {
  const std::vector<KeyCase> cases{
      {"Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), Kind::key, 13, 28},
      {"keypad Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), Kind::key, 13, 28},
      {"Esc", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), Kind::key, 27, 1},
      {"Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), Kind::key, 8, 14},
      {"Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB), Kind::key, 9, 15},
      {"Shift+Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), Kind::key, 0, 15},
      {"Home", keysym(SDL_SCANCODE_HOME, SDLK_HOME), Kind::key, 0, 71},
      {"Up", keysym(SDL_SCANCODE_UP, SDLK_UP), Kind::key, 0, 72},
      {"PgUp", keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), Kind::key, 0, 73},
      {"Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT), Kind::key, 0, 75},
      {"Right", keysym(SDL_SCANCODE_RIGHT, SDLK_RIGHT), Kind::key, 0, 77},
      {"End", keysym(SDL_SCANCODE_END, SDLK_END), Kind::key, 0, 79},
      {"Down", keysym(SDL_SCANCODE_DOWN, SDLK_DOWN), Kind::key, 0, 80},
      {"PgDn", keysym(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), Kind::key, 0, 81},
      {"Shift+Down still Down", keysym(SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LSHIFT), Kind::key, 0, 80},
      {"F1", keysym(SDL_SCANCODE_F1, SDLK_F1), Kind::key, 0, 59},
      {"keypad 8 without Num Lock", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), Kind::key, 0, 72},
      {"keypad 7 without Num Lock", keysym(SDL_SCANCODE_KP_7, SDLK_KP_7), Kind::key, 0, 71},
      {"keypad 3 without Num Lock", keysym(SDL_SCANCODE_KP_3, SDLK_KP_3), Kind::key, 0, 81},
      {"keypad 8 with Num Lock types text", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), Kind::none, 0, 0},
      {"a letter types text", keysym(SDL_SCANCODE_A, SDLK_a), Kind::none, 0, 0},
      {"Ctrl+A", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), Kind::key, 1, 0},
      {"Ctrl+C", keysym(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), Kind::ctrlBreak, 0, 0},
      {"Ctrl+C on the right", keysym(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL), Kind::ctrlBreak, 0, 0},
      {"Ctrl+Shift+C copies the article",
       keysym(SDL_SCANCODE_C, SDLK_c, static_cast<SDL_Keymod>(KMOD_LCTRL | KMOD_LSHIFT)), Kind::copyArticle, 0, 0},
      {"Ctrl+Break", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL), Kind::ctrlBreak, 0, 0},
      {"Pause alone", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE), Kind::none, 0, 0},
      {"Alt+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), Kind::toggleFullscreen, 0, 0},
      {"Alt+keypad Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT), Kind::toggleFullscreen, 0, 0},
      {"a modifier alone", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), Kind::none, 0, 0},
  };
  for (const KeyCase& c : cases) {
    const KeyAction action = host::keyDownAction(c.key);
    // The name goes into the message because every row fails on the same source line. EXPECT lets
    // the rows after a wrong one run too.
    EXPECT_EQ(action.kind, c.kind) << c.name;
    if (c.kind != Kind::key) continue;
    EXPECT_EQ(action.key.character, c.character) << c.name;
    EXPECT_EQ(action.key.scan, c.scan) << c.name;
  }
}

TEST(SdlKeys, TypedTextBecomesCodePage437Characters) {
  // Gathers the codes as int, so that a failure prints numbers. A dropped character adds no
  // element, so the length of the list is checked as well.
  const auto characters = [](std::string_view text) {
    std::vector<int> codes;
    for (const auto& stroke : host::textKeyStrokes(text)) codes.push_back(stroke.character);
    return codes;
  };
  // The braces make a list holding the one code 97; parentheses would make 97 zeros.
  EXPECT_EQ(characters("a"), std::vector<int>{97});
  EXPECT_EQ(characters("A "), (std::vector<int>{65, 32}));
  // Two bytes make one stroke: C3 A9 is 3 * 64 + 41 = 233 in Unicode, which code page 437 keeps at
  // 130.
  EXPECT_EQ(characters("\xC3\xA9"), std::vector<int>{130});       // e acute
  EXPECT_EQ(characters("\xC3\x85"), std::vector<int>{143});       // A ring
  EXPECT_EQ(characters("\xC3\xB8"), std::vector<int>{});          // o slash has no place
  // All three bytes go together: none of them may come through as a character of its own.
  EXPECT_EQ(characters("\xE2\x82\xAC"), std::vector<int>{});      // the euro sign has no place
  EXPECT_EQ(characters("\xE2\x82"), std::vector<int>{});          // cut short
  // Only the bad byte is lost; the y after it must still arrive.
  EXPECT_EQ(characters("x\xFFy"), (std::vector<int>{120, 121}));  // not UTF-8 at all
}

}  // namespace
