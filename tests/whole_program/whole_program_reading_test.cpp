// The real binary on the data pack, headless: a volume opened from the topic menu, its index
// walked, entries opened and scrolled, and every screen left again with Esc.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::fileText;

namespace fs = std::filesystem;

TEST(WholeProgramReading, OpensWalksAndLeavesAVolume) {
  const fs::path run(VXL_RUN_DIR);
  if (!fs::exists(run / "DATA" / "VX1LORVA.TXT") || !fs::exists(run / "lbm" / "9.lbm")) {
    GTEST_SKIP() << "no data pack in " << VXL_RUN_DIR;
  }
  const testing_support::ScratchFolder shots("reading-shots");
  const std::string index = (shots / "index.png").string();
  const std::string viewer = (shots / "viewer.png").string();
  const std::string keys = "Enter Down Down Down End Home PgDn PgUp shot:" + index +
                           " Enter PgDn End Right Left shot:" + viewer + " Esc Esc Esc";
  const auto result = testing_support::runBinary(VXL_BINARY, {"--headless", "--keys", keys, "/P", "3"}, run);
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string indexShot = fileText(index);
  const std::string viewerShot = fileText(viewer);
  ASSERT_FALSE(indexShot.empty());
  ASSERT_FALSE(viewerShot.empty());
  EXPECT_NE(indexShot, viewerShot);
}

}  // namespace
