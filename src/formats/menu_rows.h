// The title screen's words: its first line, the ten menu rows, and the volume file each volume row
// opens. The program draws them; the catalogue, the hosts and the tools name the volumes by them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace formats {

// The first line of the title screen, which also names the window.
inline constexpr std::string_view kTitleLine = "VEXL: Lorva v1.2";

inline constexpr std::uint8_t noptions = 10;
// Rows 1 to 10; [0] unused.
inline constexpr std::array<std::string_view, noptions + 1> options{
    "",
    "VEXL: First Contact/Orbital Siege Year, 2101",
    "VEXL: Tides of Silence, Year 2133",
    "VEXL: Starlance, Part 1, Year 2159",
    "VEXL: Starlance, Part 2, Year 2159",
    "VEXL: Last Citadel, Part 1, Year 2176",
    "VEXL: Last Citadel, Part 2, Year 2176",
    "The history of VEXL, Year 2039-2159",
    "The readme file",
    "Sound off or on",
    "Exit the lorva",
};

// The volume each of the rows 1 to 8 opens, [1] to [8]. Rows 3 and 4 open the volumes numbered
// 4, rows 5 and 6 those numbered 3.
inline constexpr std::uint16_t kVolumeRows = 8;
inline constexpr std::array<std::string_view, kVolumeRows + 1> volumeFiles{
    "",
    "DATA\\VX1LORVA.TXT",
    "DATA\\VX2LORVA.TXT",
    "DATA\\VX4LORVA.TXT",
    "DATA\\VX4LORVB.TXT",
    "DATA\\VX3LORVA.TXT",
    "DATA\\VX3LORVB.TXT",
    "DATA\\HIST.TXT",
    "README.TXT",
};
inline constexpr std::uint16_t kSoundRow = 9;
inline constexpr std::uint16_t kExitRow = 10;

}  // namespace formats
