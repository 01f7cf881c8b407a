// Any bytes as a volume, walked with keys that come with it: the first byte is the number of keys,
// the bytes after it pick them (index and viewer keys, Enter and Esc among them), the rest is the
// volume. It is loaded, then the index and the viewer run until Esc leaves the index or the keys
// are used up (Ctrl-Break). Every read stays inside the reference buffer, the passes end, and the
// heap is whole again once the buffers are given back.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "lbm/lbm.h"
#include "platform/services.h"
#include "vxlorva/vxlorva.h"

namespace {

constexpr std::array<std::uint16_t, 12> kKeys{vxlorva::key::kUp,
                                              vxlorva::key::kDown,
                                              vxlorva::key::kPgUp,
                                              vxlorva::key::kPgDn,
                                              vxlorva::key::kHome,
                                              vxlorva::key::kEnd,
                                              vxlorva::key::kLeft,
                                              vxlorva::key::kRight,
                                              vxlorva::key::kEnter,
                                              vxlorva::key::kEsc,
                                              'a',
                                              vxlorva::key::kDown};

// No key sequence of 255 keys needs more passes than this; more means a loop that does not end.
constexpr int kPassLimit = 200000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Up to 63 keys: enough to reach every screen and key, few enough that each input runs fast.
  const std::size_t keyCount = std::min<std::size_t>(data[0] & 0x3F, size - 1);
  const std::span<const std::uint8_t> volume(data + 1 + keyCount, size - 1 - keyCount);
  fuzzing::writeScratchFile("DATA/V.TXT", volume);
  const bool haveFont = fuzzing::provideFromDataPack("lbm/FONT.LBM");
  auto machine = fuzzing::freshMachine();
  for (std::size_t i = 0; i < keyCount; ++i) machine->host.typeKeyCode(kKeys[data[1 + i] % kKeys.size()]);
  vxlorva::resetProgram();
  const std::int32_t start = platform::maxAvail();
  int passes = 0;
  const int code = fuzzing::runOnFreshMachine(*machine, [&] {
    if (haveFont) lbm::loadfont();
    lbm::Setmode(lbm::kGraphicsMode);
    // No title picture: its repaints are the picture target's, and would only slow this one down.
    vxlorva::sound = false;
    vxlorva::cteller = 1;
    vxlorva::oppned = true;
    vxlorva::choose = 0;
    vxlorva::x = 0;
    vxlorva::y = 23;
    vxlorva::slutt = false;
    vxlorva::Newfile = true;
    vxlorva::Init("DATA\\V.TXT");
    while (!vxlorva::slutt) {
      if (++passes > kPassLimit) fuzzing::broken("the index passes do not end");
      vxlorva::Main();
      vxlorva::Cycle();
      if (vxlorva::choose >= vxlorva::subjects && vxlorva::subjects > 0) {
        fuzzing::broken("the selection reached the closing entry");
      }
    }
  });
  // Esc leaves the index; used-up keys end as Ctrl-Break does; a volume beyond the limits is refused.
  if (code != -1 && code != 255 && code != 1) fuzzing::broken("the program ended in an unexpected way");
  vxlorva::releaseReference();
  lbm::lbmfreemem();
  lbm::closefont();
  if (platform::maxAvail() != start) fuzzing::broken("memory was not given back");
  return 0;
}
