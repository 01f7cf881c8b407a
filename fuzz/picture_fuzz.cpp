// Any bytes as a picture: loaded and shown with show 0, kept with 2, shown again with 3, released;
// then the same bytes as the font sheet. Every read stays inside the loaded bytes (the model throws
// on any other), and the heap is whole again after each release.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "lbm/lbm.h"
#include "platform/services.h"
#include "vxlorva/vxlorva.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  fuzzing::writeScratchFile("lbm/PIC.LBM", bytes);
  fuzzing::writeScratchFile("lbm/FONT.LBM", bytes);
  auto machine = fuzzing::freshMachine();
  vxlorva::resetProgram();
  const std::int32_t start = platform::maxAvail();
  const int code = fuzzing::runOnFreshMachine(*machine, [&] {
    lbm::Setmode(lbm::kGraphicsMode);
    lbm::loadlbm("lbm\\PIC.LBM", 0);
    if (platform::maxAvail() != start) fuzzing::broken("show 0 kept memory");
    const bool kept = lbm::loadlbm("lbm\\PIC.LBM", 2);
    if (kept != lbm::pictureHeld) fuzzing::broken("show 2 result and the held buffer disagree");
    lbm::loadlbm("", 3);
    lbm::lbmfreemem();
    lbm::lbmfreemem();
    if (platform::maxAvail() != start) fuzzing::broken("picture buffer not given back");
    lbm::loadfont();
    lbm::println("The quick brown fox ~^<>");
    lbm::closefont();
    if (platform::maxAvail() != start) fuzzing::broken("font sheet not given back");
  });
  // A file on disk never fails to open or read here, so the loader has no reason to end the program.
  if (code != -1) fuzzing::broken("the picture loader ended the program");
  if (machine->pc.files.openFiles() != 0) fuzzing::broken("a picture file was left open");
  return 0;
}
