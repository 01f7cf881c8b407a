#include "vxlorva/vxlorva.h"

#include "lbm/lbm.h"
#include "wav/wav.h"

namespace vxlorva {

void resetProgram() {
  sound = false;
  pic = 0;
  help = {};
  helpHeld = false;
  storelse = 0;
  ltab = {};
  maxln = 0;
  subjects = 0;
  f = {};
  choose = 0;
  x = 0;
  y = 0;
  Newfile = false;
  slutt = false;
  tast = 0;
  lbm::resetModule();
  wav::resetModule();
  cteller = 0;
  oppned = false;
}

}  // namespace vxlorva
