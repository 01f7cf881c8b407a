/*
 * Defines programState and resets it in place, so references bound to its members stay valid.
 */
#include "vxlorva/program_state.h"

#include "lbm/lbm.h"
#include "vxlorva/vxlorva.h"
#include "wav/wav.h"

namespace vxlorva {

ProgramState programState;

void resetProgram() {
  programState = ProgramState{};
  lbm::resetModule();
  wav::resetModule();
}

}  // namespace vxlorva
