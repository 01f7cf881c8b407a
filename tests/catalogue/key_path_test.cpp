// The catalogue's key paths against the program itself: for every entry of every volume of the data
// pack that the index can open, the keys the catalogue gives take the real program there.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "catalogue/address.h"
#include "catalogue/catalogue.h"
#include "formats/key_table.h"
#include "host/core/runner/program_runner.h"
#include "host/recording/recording_host.h"
#include "vxlorva/vxlorva.h"

namespace {

namespace fs = std::filesystem;

// Records where the program last said the reader was.
struct PlaceHost : testing_support::RecordingHost {
  std::optional<formats::ReaderPlace> place;
  void readerAt(const formats::ReaderPlace& at) override { place = at; }
};

formats::ReaderPlace placeAfter(const std::vector<catalogue::PathKey>& keys) {
  PlaceHost host;
  platform::Pc pc(host, platform::PcConfig{.currentDirectory = VXL_RUN_DIR, .arguments = {"/P", "3"}});
  vxlorva::resetProgram();
  for (const catalogue::PathKey key : keys) host.keys.push_back(*host::namedKey(catalogue::keyName(key)));
  host::runProgram(pc, vxlorva::programBody);
  return host.place.value_or(formats::ReaderPlace{});
}

TEST(KeyPath, ReachesEveryOpenableEntryOfTheDataPack) {
  const auto catalogue = catalogue::Catalogue::read(VXL_RUN_DIR);
  ASSERT_EQ(catalogue.volumes().size(), 8U);
  for (const catalogue::Volume& volume : catalogue.volumes()) {
    SCOPED_TRACE(volume.name);
    ASSERT_TRUE(volume.readable()) << volume.error;
    const formats::ReaderPlace index = placeAfter(catalogue::keyPath(catalogue::findAddress(catalogue, volume.name)));
    EXPECT_EQ(index.screen, formats::ReaderPlace::Screen::index);
    EXPECT_EQ(index.menuRow, volume.menuRow);
    EXPECT_EQ(index.entry, volume.openingSelection);
    for (const catalogue::Entry& entry : volume.entries) {
      if (!entry.openable) continue;
      SCOPED_TRACE(entry.address);
      const catalogue::Destination destination = catalogue::findAddress(catalogue, entry.address);
      ASSERT_EQ(destination.entry, &entry) << destination.error;
      EXPECT_TRUE(destination.note.empty());
      const formats::ReaderPlace place = placeAfter(catalogue::keyPath(destination));
      EXPECT_EQ(place.screen, formats::ReaderPlace::Screen::viewer);
      EXPECT_EQ(place.menuRow, volume.menuRow);
      EXPECT_EQ(place.entry, entry.number);
      EXPECT_EQ(place.firstLine, 1);
    }
  }
}

}  // namespace

namespace {

// A line address brings its line into the viewer's page, by keys that walk forward where they can.
TEST(KeyPath, BringsTheLineIntoViewAndWalksForwardFromTheTop) {
  const auto catalogue = catalogue::Catalogue::read(VXL_RUN_DIR);
  const std::string entry = "vx1lorva/The%20Ninety-Seven%20Days";
  const catalogue::Destination whole = catalogue::findAddress(catalogue, entry);
  ASSERT_TRUE(whole.found()) << whole.error;
  const auto lines = static_cast<std::int32_t>(whole.entry->lines.size());
  for (const std::int32_t line : {1, 22, 23, 32, 33, 65, lines}) {
    SCOPED_TRACE(line);
    const catalogue::Destination destination = catalogue::findAddress(catalogue, entry + "@" + std::to_string(line));
    ASSERT_TRUE(destination.found()) << destination.error;
    const formats::ReaderPlace place = placeAfter(catalogue::keyPath(destination));
    EXPECT_EQ(place.entry, whole.entry->number);
    EXPECT_LE(place.firstLine, line);
    EXPECT_GE(std::min(place.lastLine, lines), line);
  }
  // Entry 9 is in the index's first window: walked down to, not reached from the end.
  EXPECT_EQ(catalogue::keyScript(catalogue::keyPath(catalogue::findAddress(catalogue, "vx1lorva/Lightspeech"))),
            "Enter PgDn Up Up Up Up Enter");
}

}  // namespace
