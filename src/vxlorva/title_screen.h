// The title screen and its topic menu: the program's main loop. It shows one title picture with
// the version lines, the ten menu rows and the sound switch over it; a volume row opens that
// volume's subject index until Esc there, and Esc or the last row leave the program.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "formats/menu_rows.h"
#include "vxlorva/program_state.h"

namespace vxlorva {

inline std::uint16_t& mainchoose = programState.mainchoose;  // the selected row (program_state.h)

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
