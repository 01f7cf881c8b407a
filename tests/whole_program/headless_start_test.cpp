// A headless run starts without the window's libraries: neither SDL nor ALSA is loaded, while the
// window program beside the reader loads both (so the check can see them when they are there).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace {

// Whether the dynamic loader's list of the files it loaded names `library`.
bool loads(const testing_support::BinaryRun& run, const std::string& library) {
  return run.err.find("file=" + library) != std::string::npos;
}

TEST(HeadlessStart, LoadsNeitherSdlNorAlsa) {
  const auto headless =
      testing_support::runBinary(VXL_BINARY, {"--headless", "--keys", "Esc"}, VXL_RUN_DIR, {"LD_DEBUG=files"});
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  ASSERT_TRUE(loads(headless, "libc.so")) << "the loader's list was not seen:\n" << headless.err;
  EXPECT_FALSE(loads(headless, "libSDL2")) << headless.err;
  EXPECT_FALSE(loads(headless, "libasound")) << headless.err;

  const std::string window = std::string(VXL_BUILD_DIR) + "/vxlorva-window";
  if (!std::filesystem::exists(window)) GTEST_SKIP() << "this build has no window program";
  const auto windowHelp = testing_support::runBinary(window, {"--help"}, VXL_RUN_DIR, {"LD_DEBUG=files"});
  EXPECT_TRUE(loads(windowHelp, "libSDL2")) << windowHelp.err;
  EXPECT_TRUE(loads(windowHelp, "libasound")) << windowHelp.err;
}

}  // namespace
