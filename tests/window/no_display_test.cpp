// The window host of the real binary where there is no display to open a window on.
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "title_screen/title_pack.h"

namespace {

TEST(WindowProgram, WithoutADisplayItSaysSoInOneLineAndExitsNonZero) {
  title_testing::TitlePack pack;
  const auto run = testing_support::runBinary(VXL_BINARY, {"/NOSOUND"}, pack.folder(),
                                              {"DISPLAY=:nowhere", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11",
                                               "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

}  // namespace
