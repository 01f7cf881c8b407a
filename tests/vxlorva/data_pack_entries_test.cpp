// Every volume of the data pack, read as a user reads it: from entry 0, Right reaches every
// normal and hidden entry in turn, and the last one reached is the last before the closing line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/file_contents.h"
#include "viewer_bench.h"

namespace {

using testing_support::fileText;

namespace fs = std::filesystem;
using viewer_testing::Bench;
namespace key = vxlorva::key;

std::vector<fs::path> dataPackVolumes() {
  std::vector<fs::path> volumes;
  const fs::path run(VXL_RUN_DIR);
  if (fs::exists(run / "README.TXT")) volumes.push_back(run / "README.TXT");
  if (fs::exists(run / "DATA")) {
    for (const auto& file : fs::directory_iterator(run / "DATA")) volumes.push_back(file.path());
  }
  return volumes;
}

TEST(DataPackEntries, RightReachesEveryEntryOfEveryVolume) {
  const auto volumes = dataPackVolumes();
  if (volumes.empty()) GTEST_SKIP() << "no volumes in " << VXL_RUN_DIR;
  for (const fs::path& volume : volumes) {
    SCOPED_TRACE(volume.filename().string());
    Bench bench(fileText(volume));
    bench.select(0);

    std::set<std::uint16_t> openable;
    std::uint16_t entry = 0;
    for (std::uint16_t line = 0; line < vxlorva::maxln && entry < vxlorva::subjects; ++line) {
      const std::uint8_t marker = vxlorva::lineMarker(line);
      if (!vxlorva::isEntryMarker(marker)) continue;
      if (vxlorva::isOpenableMarker(marker) || entry == 0) openable.insert(entry);
      ++entry;
    }

    std::set<std::uint16_t> reached;
    bench.host.beforeKeyRead = [&] { reached.insert(vxlorva::choose); };
    bench.type({key::kEnter});
    for (std::size_t i = 0; i < openable.size(); ++i) bench.type({key::kEnd, key::kRight});
    bench.type({key::kEsc, key::kEsc});
    EXPECT_EQ(bench.run(), -1);
    EXPECT_EQ(reached, openable);
    EXPECT_TRUE(vxlorva::slutt);
    EXPECT_EQ(vxlorva::choose, *openable.rbegin());
  }
}

}  // namespace
