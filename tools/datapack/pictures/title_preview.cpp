// vxl-title-preview RUN-FOLDER OUTPUT-FOLDER [SCALE]: each title picture of RUN-FOLDER with text drawn
// over it by the program's own loader and font, as the topic menu, the subject index and the
// article viewer lay it out, written as PNGs (N-menu.png, N-index.png, N-viewer.png) to judge by
// eye whether the text reads over the art.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "datapack/pictures/scenes.h"
#include "host/core/runner/still_host.h"
#include "host/headless/screenshot.h"
#include "lbm/lbm.h"
#include "platform/pc.h"
#include "platform/program_exit.h"
#include "platform/services.h"
#include "shared/title_art/png_export.h"
#include "vxlorva/shell.h"
#include "vxlorva/title_screen.h"

namespace {

// The program's own topic menu, with the third row selected and the sound on.
void drawMenu() {
  vxlorva::mainchoose = 3;
  vxlorva::sound = true;
  vxlorva::drawMenu();
}

// A made-up index window: headings, hidden entries, and two selections caught at the dim and the
// bright end of the pulse.
void drawIndex() {
  struct Row {
    const char* text;
    std::uint16_t c;
    std::uint16_t c2;
  };
  const std::vector<Row> rows = {{"The Inner Worlds", 179, 178},
                                 {"Aldebaran Relay", 241, 240},
                                 {"Ashfall Treaty", 241, 240},
                                 {"Beacon Nine", 33, 32},
                                 {"Blue Harbour", 241, 240},
                                 {"Cinder Gate", 100, 99},
                                 {"Corvane, Admiral Ilse", 241, 240},
                                 {"Dust Lanes of Teth", 241, 240},
                                 {"The Outer Reach", 179, 178},
                                 {"Echo Station", 241, 240},
                                 {"Fenwick Drift", 100, 99},
                                 {"Glass Moon", 44, 43},
                                 {"Halvard Yards", 241, 240},
                                 {"Iron Choir", 241, 240},
                                 {"Juno Spire", 241, 240},
                                 {"Kestrel Line", 241, 240},
                                 {"Lantern Fleet", 100, 99},
                                 {"Marrow Deep", 241, 240},
                                 {"Nightfall Accord", 241, 240},
                                 {"Orison", 241, 240},
                                 {"Pale Shoal", 241, 240},
                                 {"Quillon Pass", 241, 240},
                                 {"Rook's Crossing", 241, 240}};
  lbm::xy(5, 8);
  for (const Row& row : rows) {
    lbm::col(row.c, row.c2);
    lbm::println(row.text);
  }
}

void drawViewer() {
  lbm::xyc(5, 5, 91, 90);
  lbm::println("GLASS MOON");
  const std::vector<std::string> lines = {
      "The third moon of Teth, named by the survey crews for the",
      "fused sand that covers its day side. Its night side holds",
      "the deep listening posts of the Outer Reach.",
      "",
      "After the Ashfall Treaty the moon passed to the relay",
      "guild, who built the long mirrors at its poles to throw",
      "signals past the dust lanes to the inner worlds.",
      "",
      "See also: Beacon Nine, Dust Lanes of Teth, Echo Station.",
  };
  lbm::col(241, 240);
  for (std::size_t r = 0; r < lines.size(); ++r)
    lbm::printxyc(lines[r], 5, static_cast<std::uint16_t>(15 + 8 * r), 241, 240);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: vxl-title-preview RUN-FOLDER OUTPUT-FOLDER [SCALE]\n";
    return 2;
  }
  const int scale = argc == 4 ? std::stoi(argv[3]) : 1;
  const std::filesystem::path output = argv[2];
  std::filesystem::create_directories(output);
  host::StillHost host;
  platform::Pc pc(host, platform::PcConfig{
                            .currentDirectory = argv[1], .arguments = {}, .heapBytes = platform::Heap::kDefaultBytes});
  const platform::MachineScope scope(pc);
  try {
    lbm::loadfont();
    for (const pictures::Scene& scene : pictures::titleScenes()) {
      const std::string picture = "lbm\\" + std::string(scene.file);
      const std::string stem = std::filesystem::path(scene.file).stem().string();
      struct Screen {
        const char* name;
        void (*draw)();
      };
      for (const Screen screen : {Screen{"menu", drawMenu}, Screen{"index", drawIndex}, Screen{"viewer", drawViewer}}) {
        lbm::Setmode(lbm::kGraphicsMode);
        if (!lbm::loadlbm(picture, 0)) std::cerr << "vxl-title-preview: " << picture << " is not a picture\n";
        screen.draw();
        pictures::writeRgbPng(output / (stem + "-" + screen.name + ".png"), host::frameRgb(pc), 320, 200, scale);
      }
    }
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  } catch (const std::exception& e) {
    std::cerr << "vxl-title-preview: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
