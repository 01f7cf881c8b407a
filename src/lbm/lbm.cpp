/*
 * Start-up, the fatal exit and the one state object that a reset replaces as a whole.
 */
#include "lbm/lbm.h"

#include "platform/fatal_error_report.h"
#include "platform/services.h"

namespace lbm {

void startUp() {
  loadfont();
  platform::randomize();
}

void Error(std::string_view s) { platform::fatalErrorReport(s); }

ModuleState moduleState;

void resetModule() { moduleState = ModuleState{}; }

}  // namespace lbm
