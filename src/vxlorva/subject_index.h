// The subject index: one pass draws the window of entry names over the picture, waits 20 ms and
// handles at most one waiting key; the title screen calls Main and Cycle in turn.
#pragma once

#include <cstdint>

namespace vxlorva {

extern std::int16_t cteller;  // the selection colour pulse, 1 to 12
extern bool oppned;           // the pulse counts up

void Main();
void Cycle();

}  // namespace vxlorva
