// What a key on the page means to the modelled PC, made from the key table: the page's names of
// keys (KeyboardEvent.key, and the on-screen keys' names) paired with the table's names, and the
// characters of code page 437 for typed text. The page is handed both as text once at the start,
// so it can prevent the browser's default action for exactly the keys that reach the program.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace host {

// Page key name, key table name. "Shift+" before a page name is that key with Shift held.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kPageKeys{{
    {"Enter", "Enter"},
    {"Escape", "Esc"},
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"Home", "Home"},
    {"End", "End"},
    {"PageUp", "PgUp"},
    {"PageDown", "PgDn"},
    {"Tab", "Tab"},
    {"Shift+Tab", "ShiftTab"},
    {"Backspace", "Backspace"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"F11", "F11"},
    {"F12", "F12"},
}};

// One line a key: the page's name, the character code and the scan code, separated by spaces.
std::string pageKeyLines();
// Code page 437's characters 32 to 255 in order, as UTF-8: the page finds a typed character's
// code by its place in this text.
std::string pageCharacters();

// A key as the page hands it to the host: character | scan << 8, or Ctrl-Break.
inline constexpr int kPageCtrlBreak = 0x10000;

}  // namespace host
