// Pixels and modes.
#include <gtest/gtest.h>

#include <algorithm>

#include "lbm/lbm.h"
#include "lbm_machine.h"

namespace {

using testing_support::exitCodeOf;
using Screen = lbm_fixture::LbmMachine;

// The offset is y * 320 + x kept to 16 bits, and a pixel is written only when that is below 64000.
// So (65535, 1) gives 65855, wraps to 319 and is drawn, while (320, 199) gives exactly 64000 and
// is not.
TEST_F(Screen, PlotWrapsItsOffsetAndNeverWritesPastTheScreen) {
  lbm::Setmode(lbm::kGraphicsMode);
  struct Case {
    std::uint16_t x;
    std::uint8_t y;
    int at;  // the frame buffer byte written, -1 for none
  };
  const Case cases[] = {
      {0, 0, 0},       {319, 199, 63999}, {320, 0, 320},   // a column past the edge lands on the next row
      {320, 199, -1},  {0, 204, -1},      {65535, 0, -1},  // off the screen: not written
      {65535, 1, 319}, {0, 255, 16064},   {1536, 200, 0},  // the offset wraps at 64 KB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << static_cast<int>(c.y));
    // Clearing before each plot means that any 7 found below came from this one call.
    lbm::Setmode(lbm::kGraphicsMode);
    lbm::Plot(c.x, c.y, 7);
    // Covers all 64 KB, so a stray write past the visible 64000 bytes would be counted too.
    const auto window = pc().memory.bytes(platform::Memory::kVideoBase, 0x10000);
    const auto written = std::count(window.begin(), window.end(), 7);
    EXPECT_EQ(written, c.at < 0 ? 0 : 1);
    if (c.at >= 0) {
      EXPECT_EQ(window[static_cast<std::size_t>(c.at)], 7);
    }
  }
}

TEST_F(Screen, SetmodeClearsTheScreen) {
  paintScreen(9);
  lbm::Setmode(lbm::kGraphicsMode);
  EXPECT_EQ(pixel(160, 100), 0);
  lbm::Setmode(lbm::kTextMode);
  EXPECT_EQ(pc().vga.mode(), 3);
}

TEST_F(Screen, TheModulesErrorIsTheFatalErrorReport) {
  lbm::Setmode(lbm::kGraphicsMode);
  // `Error` ends the program with code 1, leaves graphics mode and adds the newline itself.
  EXPECT_EQ(exitCodeOf([] { lbm::Error("Blast, file not found!"); }), 1);
  EXPECT_EQ(pc().vga.mode(), 3);
  EXPECT_EQ(host().console, "Blast, file not found!\n");
  EXPECT_TRUE(std::all_of(host().consoleAttributes.begin(), host().consoleAttributes.end(),
                          [](std::uint8_t a) { return a == 0x04; }));
}

}  // namespace
