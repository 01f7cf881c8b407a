// The main module: program shell, title screen, reference browser and sound effects.
#pragma once

#include "formats/line_table.h"
#include "vxlorva/article_viewer.h"
#include "vxlorva/reference.h"
#include "vxlorva/shell.h"
#include "vxlorva/sound_effects.h"
#include "vxlorva/subject_index.h"
#include "vxlorva/title_screen.h"

namespace vxlorva {

// The program (this module, the graphics and the sound module) back to its state as when it is
// loaded: a fresh state of each module, the initialised tables as they are.
void resetProgram();

}  // namespace vxlorva
