// vxl-font-specimen RUN-FOLDER OUTPUT.PNG [SCALE [PICTURE]]: the whole character set and some lines of
// text, drawn with the program's own println from RUN-FOLDER's font sheet, as the screen shows
// them, over a dark sky or over PICTURE (a DOS name in RUN-FOLDER, say "lbm\1.lbm") in its own
// palette, as the program shows text over a title picture. The PNG is scaled up by SCALE
// (default 3), nearest neighbour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "host/core/runner/still_host.h"
#include "host/headless/screenshot.h"
#include "lbm/lbm.h"
#include "platform/pc.h"
#include "platform/program_exit.h"
#include "platform/services.h"

namespace {

constexpr int kSkyColours = 32;  // palette 1 to 32: the night sky, dark at the top

void setColour(std::uint8_t index, int red, int green, int blue) {
  platform::portOut(0x3C8, index);
  for (const int component : {red, green, blue}) platform::portOut(0x3C9, static_cast<std::uint8_t>(component >> 2));
}

// A dark sky, lighter towards the bottom, with a slow ripple.
void paintDarkPicture() {
  for (int i = 0; i < kSkyColours; ++i) {
    setColour(static_cast<std::uint8_t>(1 + i), 6 + i * 2, 8 + i, 24 + i * 2);
  }
  const platform::FarPtr screen{platform::kVideoSegment, 0};
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 320; ++column) {
      const double ripple = std::sin(column * 0.05 + row * 0.02) * 2.0;
      const int shade = std::clamp(static_cast<int>(row * kSkyColours / 200.0 + ripple), 0, kSkyColours - 1);
      platform::writeByte(screen, static_cast<std::uint16_t>(row * 320 + column), static_cast<std::uint8_t>(1 + shade));
    }
  }
}

// The colours the title pictures give the selected menu row and the viewer's entry title.
void setInterfaceColours() {
  setColour(96, 8, 32, 48);
  setColour(97, 140, 240, 255);
  setColour(98, 196, 250, 255);
  setColour(90, 48, 24, 0);
  setColour(91, 255, 200, 88);
  setColour(92, 255, 216, 124);
}

void drawSpecimen() {
  lbm::xyc(5, 5, 241, 240);
  lbm::println("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  lbm::println("abcdefghijklmnopqrstuvwxyz");
  lbm::println("0123456789 - + = ( ) [ ] { }");
  lbm::println("!\"#$%&'()*+,-./:;=?@[\\]_{|}");
  lbm::println("");
  lbm::println("The quick brown fox jumps over the lazy dog.");
  lbm::println("PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS!");
  lbm::println("Sphinx of black quartz, judge my vow? (No. 42)");
  lbm::println("e-mail: index@vexl.lorva  \"quoted\" 'single' 50% & more");
  lbm::println("C:\\LORVA\\DATA\\HIST.TXT  [1/8]  {braces}  a_b | c;d");
  lbm::println("");
  lbm::col(91, 90);
  lbm::println("THE TITLE OF AN ENTRY");
  lbm::col(241, 240);
  lbm::println("Body text of an entry, line after line, as the viewer");
  lbm::println("shows it: 8 pixels a line, proportional glyphs that");
  lbm::println("share one column with their neighbours.");
  lbm::println("");
  lbm::col(97, 96);
  lbm::println("The selected row of the topic menu");
  lbm::col(241, 240);
  lbm::println("Another row of the topic menu");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::cerr << "usage: vxl-font-specimen RUN-FOLDER OUTPUT.PNG [SCALE [PICTURE]]\n";
    return 2;
  }
  const int scale = argc >= 4 ? std::stoi(argv[3]) : 3;
  host::StillHost host;
  platform::Pc pc(host, platform::PcConfig{
                            .currentDirectory = argv[1], .arguments = {}, .heapBytes = platform::Heap::kDefaultBytes});
  const platform::MachineScope scope(pc);
  try {
    lbm::loadfont();
    lbm::Setmode(lbm::kGraphicsMode);
    if (argc == 5) {
      if (!lbm::loadlbm(argv[4], 0)) std::cerr << "vxl-font-specimen: " << argv[4] << " is not a picture\n";
    } else {
      paintDarkPicture();
      setInterfaceColours();
    }
    drawSpecimen();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  const std::vector<std::uint8_t> frame = host::frameRgb(pc);
  std::vector<std::uint8_t> scaled(frame.size() * static_cast<std::size_t>(scale * scale));
  const int width = 320 * scale;
  for (int row = 0; row < 200 * scale; ++row) {
    for (int column = 0; column < width; ++column) {
      for (int c = 0; c < 3; ++c) {
        scaled[(static_cast<std::size_t>(row) * width + column) * 3 + c] =
            frame[(static_cast<std::size_t>(row / scale) * 320 + column / scale) * 3 + c];
      }
    }
  }
  std::string error;
  if (!host::writePng(argv[2], scaled, width, 200 * scale, error)) {
    std::cerr << "vxl-font-specimen: " << error << "\n";
    return 1;
  }
  return 0;
}
