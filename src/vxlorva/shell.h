// The program shell: the program body with its start-up and shutdown order, the command line,
// the key code, the text-screen fill, the cursor control and the fatal error report.
#pragma once

#include <cstdint>
#include <string_view>

#include "vxlorva/program_state.h"

namespace vxlorva {

// Settings from the command line (program_state.h).
inline bool& sound = programState.sound;
inline std::int16_t& pic = programState.pic;

// Key codes the screens act on: a character code, or 256 + the scan code of an extended key.
namespace key {
inline constexpr std::uint16_t kEnter = 13;
inline constexpr std::uint16_t kEsc = 27;
inline constexpr std::uint16_t kHome = 327;
inline constexpr std::uint16_t kUp = 328;
inline constexpr std::uint16_t kPgUp = 329;
inline constexpr std::uint16_t kLeft = 331;
inline constexpr std::uint16_t kRight = 333;
inline constexpr std::uint16_t kEnd = 335;
inline constexpr std::uint16_t kDown = 336;
inline constexpr std::uint16_t kPgDn = 337;
}  // namespace key

// The program's entry: start-up, title screen, shutdown; ends the program with exit code 0.
[[noreturn]] void programBody();

std::uint16_t GetTast();
void CharOn(std::uint8_t x, std::uint8_t y, std::uint8_t tegn, std::uint8_t col);
void Cls();
void CursorOff();
void OverCursor();
void Paramspeci();
// The fatal error report: text mode 3, s in red on black and a line end, exit code 1.
[[noreturn]] void Error(std::string_view s);

}  // namespace vxlorva
