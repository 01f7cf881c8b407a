// The main module: program shell, title screen, reference browser and sound effects.
#pragma once

#include "vxlorva/article_viewer.h"
#include "vxlorva/line_table.h"
#include "vxlorva/reference.h"
#include "vxlorva/shell.h"
#include "vxlorva/sound_effects.h"
#include "vxlorva/subject_index.h"
#include "vxlorva/title_screen.h"

namespace vxlorva {

// Every global of the program (this module, the graphics and the sound module) back to its start
// value, as when the program is loaded: every variable zero, the initialised tables as they are.
void resetProgram();

}  // namespace vxlorva
