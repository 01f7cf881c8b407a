#include "lbm/lbm.h"
#include "vxlorva/vxlorva.h"
#include "wav/wav.h"

namespace vxlorva {

void resetProgram() {
  resetShell();
  resetReference();
  resetSubjectIndex();
  resetTitleScreen();
  lbm::resetModule();
  wav::resetModule();
}

}  // namespace vxlorva
