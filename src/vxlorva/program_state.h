// Every variable of the main module as one value: a fresh ProgramState is the module as the program
// is loaded, so that resetProgram is one assignment (and one for each of the graphics and the sound
// module) and no variable can be left out of it. The module uses the members by their own names
// (shell.h, reference.h, subject_index.h, title_screen.h).
#pragma once

#include <cstdint>

#include "formats/line_table.h"
#include "platform/far_ptr.h"
#include "platform/services.h"

namespace vxlorva {

struct ProgramState {
  // Settings from the command line.
  bool sound = false;    // sound effects are played
  std::int16_t pic = 0;  // title picture 1 to 10, or 0 for a random one
  // The reference buffer and the line table.
  platform::FarPtr help = platform::kNil;
  bool helpHeld = false;
  std::int32_t storelse = 0;
  LineTable ltab{};
  std::uint16_t maxln = 0;
  std::uint16_t subjects = 0;
  EntryTable etab{};  // the line of each entry line by entry number
  std::uint16_t entryCount = 0;
  platform::DosFile f{};
  // The browser.
  std::uint16_t choose = 0;  // the selected entry; 100 on the topic menu before a volume is opened
  std::int16_t x = 0;        // the index window shows entries x to y - 1
  std::int16_t y = 0;
  bool Newfile = false;
  bool slutt = false;
  std::uint16_t tast = 0;
  // The subject index's selection colour pulse.
  std::int16_t cteller = 0;  // 1 to 12
  bool oppned = false;       // the pulse counts up
  // The topic menu.
  std::uint16_t mainchoose = 0;  // the selected row, 1 to noptions
};

extern ProgramState programState;

}  // namespace vxlorva
