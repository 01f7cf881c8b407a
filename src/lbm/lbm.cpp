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

void resetModule() {
  // The memos of what was decoded and drawn keep their buffers, emptied: a fresh module knows
  // nothing drawn, and the program runs (or a fuzz target's inputs) need not take them anew.
  ModuleState fresh;
  fresh.decodedPicture = std::move(moduleState.decodedPicture);
  fresh.drawnRows = std::move(moduleState.drawnRows);
  fresh.glyphCells = std::move(moduleState.glyphCells);
  if (fresh.decodedPicture) fresh.decodedPicture->forget();
  if (fresh.drawnRows) fresh.drawnRows->forget();
  if (fresh.glyphCells) fresh.glyphCells->forget();
  moduleState = std::move(fresh);
}

}  // namespace lbm
