// The title screen and its topic menu: the program's main loop. It shows one title picture with
// the version lines, the ten menu rows and the sound switch over it; a volume row opens that
// volume's subject index until Esc there, and Esc or the last row leave the program.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vxlorva/program_state.h"

namespace vxlorva {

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
inline std::uint16_t& mainchoose = programState.mainchoose;  // the selected row (program_state.h)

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
// The title picture of each value of pic, 1 to 10.
extern const std::array<std::string_view, 11> titlePictures;

// Runs the title screen until the user leaves it; returns in text mode with the picture buffer
// given back.
void Starttxt();
// The version lines, the ten rows with `mainchoose` in the selection colours, and the sound switch.
// Every line is drawn over what the screen holds, so the row selected before is painted over in the
// normal colours and the new one in the selection colours.
void drawMenu();
// The kept title picture painted again, which wipes every text drawn over it. When the title
// picture could not be kept there is nothing to paint from, so the screen is cleared to a plain
// black instead. The menu, the subject index and the viewer all repaint with this.
void paintTitlePicture();

}  // namespace vxlorva
