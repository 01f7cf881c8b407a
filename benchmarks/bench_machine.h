// The modelled PC the in-process benchmarks run the program on: the real data pack, the font
// loaded, graphics mode, one title picture kept, and a host on which no key ever comes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/recording/recording_host.h"
#include "lbm/lbm.h"
#include "platform/services.h"
#include "vxlorva/vxlorva.h"

namespace bench {

// The number in each title picture's file name, in the order of /P 1 to /P 10.
inline constexpr int kTitlePictures[] = {1, 5, 9, 10, 13, 14, 16, 17, 18, 20};

inline std::filesystem::path runFolder() { return VXL_RUN_DIR; }

inline std::string picturePath(int number) { return "lbm\\" + std::to_string(number) + ".lbm"; }

// A host on which no key ever comes, so an index pass always ends at its key test.
class IdleHost : public testing_support::RecordingHost {
 public:
  void wait(platform::Pc&, platform::WaitPoint, std::uint32_t) override {}
};

struct Screen {
  explicit Screen(int picture = 9) : pc(host, platform::PcConfig{.currentDirectory = runFolder()}), scope(pc) {
    vxlorva::resetProgram();
    lbm::loadfont();
    lbm::Setmode(lbm::kGraphicsMode);
    lbm::loadlbm(picturePath(picture), 2);
  }
  void openVolume() {
    vxlorva::choose = 0;
    vxlorva::x = 0;
    vxlorva::y = 23;
    vxlorva::Newfile = false;
    vxlorva::cteller = 1;
    vxlorva::oppned = true;
    vxlorva::Init("DATA\\VX1LORVA.TXT");
  }
  IdleHost host;
  platform::Pc pc;
  platform::MachineScope scope;
};

}  // namespace bench
