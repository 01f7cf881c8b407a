// The window host of the real binary where there is no display to open a window on.
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/title_pack.h"

namespace {

// "NAME" alone takes the variable out of the program's environment.
TEST(WindowProgram, WithoutADisplayItSaysSoInOneLineAndExitsNonZero) {
  title_testing::TitlePack pack;
  const std::vector<std::vector<std::string>> environments{
      // A display named that is not there.
      {"DISPLAY=:nowhere", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
      // None named at all, as a user starts it on a machine without one: SDL would fall back on
      // its offscreen driver and show nothing while the program waited for keys.
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"},
      {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"},
  };
  for (const auto& environment : environments) {
    SCOPED_TRACE(environment[0] + " " + environment[2]);
    const auto run =
        testing_support::runBinary(VXL_BINARY, {"/NOSOUND"}, pack.folder(), environment, std::chrono::seconds(60));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    // A hint that shows something without a display, and what a bare --headless's 255 is.
    EXPECT_NE(run.err.find(R"(vxlorva --headless --keys "shot:menu.png Esc")"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("255"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
