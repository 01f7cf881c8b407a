// The title pictures through the program's own loader, on a modelled PC whose current directory is
// the data pack: each one is accepted, and the screen and palette it leaves are the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <string>

#include "host/recording/recording_host.h"
#include "lbm/lbm.h"
#include "platform/services.h"
#include "support/data_pack_names.h"
#include "support/file_contents.h"
#include "support/iff_test_reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TitlePicturesInTheProgram, EveryOneLoadsAndPaintsItsPixelsAndPalette) {
  for (const std::string& name : testing_support::kTitlePictureFiles) {
    SCOPED_TRACE(name);
    const Bytes file = testing_support::fileBytes(std::filesystem::path(VXL_RUN_DIR) / "lbm" / name);
    const iff_test::Walk walk = iff_test::walk(file);
    const auto cmap = iff_test::find(walk, "CMAP");
    const auto body = iff_test::find(walk, "BODY");
    ASSERT_TRUE(cmap && body);
    const auto expected = iff_test::decodeRows(std::span(file).subspan(body->dataOffset, body->length), {320, 200});
    ASSERT_EQ(expected.fault, "");

    testing_support::TestMachine machine(platform::PcConfig{.currentDirectory = VXL_RUN_DIR});
    lbm::resetModule();
    lbm::Setmode(lbm::kGraphicsMode);
    EXPECT_TRUE(lbm::loadlbm(std::string("lbm\\") + name, 0));

    const auto frame = machine.pc.memory.frameBuffer();
    EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(), frame.begin()));
    const auto& dac = machine.pc.vga.dac();
    for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(dac[i], file[cmap->dataOffset + i] >> 2) << "colour byte " << i;
    lbm::resetModule();
  }
}

}  // namespace
