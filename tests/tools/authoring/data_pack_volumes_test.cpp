// Every volume in the data pack passes lorva-lint in its strict mode: a volume with a problem, or
// an entry that opens on an empty page, fails the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/run_binary.h"

namespace {

using testing_support::fileText;

namespace fs = std::filesystem;

// The lore volumes that the topic menu opens, besides the readme file.
const std::vector<std::string> kLoreVolumes = {"VX1LORVA.TXT", "VX2LORVA.TXT", "VX4LORVA.TXT", "VX4LORVB.TXT",
                                               "VX3LORVA.TXT", "VX3LORVB.TXT", "HIST.TXT"};

// The names are relative to VXL_RUN_DIR, the folder lint is run in. The readme comes first and the
// DATA volumes follow sorted, since directory_iterator promises no order. A missing readme or DATA
// folder only makes the list shorter, so the caller has to check what it got.
std::vector<std::string> volumesInThePack() {
  std::vector<std::string> volumes;
  if (fs::exists(fs::path(VXL_RUN_DIR) / "README.TXT")) volumes.emplace_back("README.TXT");
  const fs::path data = fs::path(VXL_RUN_DIR) / "DATA";
  if (fs::is_directory(data)) {
    std::vector<std::string> lore;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
      // The match is on the exact extension, so a file ending in .txt in small letters is not
      // linted.
      if (entry.is_regular_file() && entry.path().extension() == ".TXT") {
        lore.push_back("DATA/" + entry.path().filename().string());
      }
    }
    std::sort(lore.begin(), lore.end());
    volumes.insert(volumes.end(), lore.begin(), lore.end());
  }
  return volumes;
}

TEST(DataPackVolumes, EveryVolumePassesLint) {
  const std::vector<std::string> volumes = volumesInThePack();
  // This has to stop the test, because front() on an empty vector is undefined.
  ASSERT_FALSE(volumes.empty());
  ASSERT_EQ(volumes.front(), "README.TXT") << "the readme file is in the data pack";
  std::vector<std::string> arguments = {"--strict"};
  // One run takes every name, so a single problem in one volume gives the exit code that fails the
  // test.
  arguments.insert(arguments.end(), volumes.begin(), volumes.end());
  const testing_support::BinaryRun run =
      testing_support::runBinary(LORVA_LINT_BINARY, arguments, VXL_RUN_DIR, {}, std::chrono::seconds(60));
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

// The comparison goes from the sources to the pack only: a file in the pack that has no source is
// not noticed here.
TEST(DataPackVolumes, EveryVolumeSourceIsCopiedIntoThePack) {
  const fs::path sources = fs::path(VXL_SOURCE_DIR) / "assets" / "volumes";
  std::vector<fs::path> names = {"README.TXT"};
  for (const fs::directory_entry& entry : fs::directory_iterator(sources / "DATA")) {
    if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
      names.push_back(fs::path("DATA") / entry.path().filename());
    }
  }
  for (const fs::path& name : names) {
    ASSERT_TRUE(fs::exists(fs::path(VXL_RUN_DIR) / name)) << name;
    EXPECT_EQ(fileText(fs::path(VXL_RUN_DIR) / name), fileText(sources / name)) << name;
  }
}

// The lint test takes whatever it finds in the folder, so a volume that is gone would pass there;
// this fixed list catches it.
TEST(DataPackVolumes, EveryLoreVolumeOfTheMenuIsInThePack) {
  for (const std::string& name : kLoreVolumes) {
    EXPECT_TRUE(fs::exists(fs::path(VXL_RUN_DIR) / "DATA" / name)) << name;
  }
}

}  // namespace
