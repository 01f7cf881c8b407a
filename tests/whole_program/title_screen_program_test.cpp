// The title screen of the real binary, run headless in small packs made for each test: which
// picture is shown, how the menu is left, and the fatal error reports reached from it.
#include <gtest/gtest.h>

#include <set>

#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/title_pack.h"

namespace {

using title_testing::FontSheet;
using title_testing::TitlePack;

testing_support::BinaryRun runHeadless(const TitlePack& pack, const std::string& keys,
                                       std::vector<std::string> arguments = {}) {
  std::vector<std::string> all{"--headless", "--keys", keys};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return testing_support::runBinary(VXL_BINARY, all, pack.folder());
}

// The title picture files by pic 1 to 10, as the program must name them (written here, not taken
// from the data pack's list, so that a wrong list fails).
const std::vector<int> kTitlePictureNumbers{1, 5, 9, 10, 13, 14, 16, 17, 18, 20};

TEST(TitleScreenProgram, EachPictureNumberShowsItsOwnFile) {
  TitlePack pack(FontSheet::blank);  // no text, so the screen is the picture alone
  const auto shot = pack.folder() / "shot.png";
  for (int pic = 1; pic <= 10; ++pic) {
    const auto run = runHeadless(pack, "shot:" + shot.string() + " Esc", {"/NOSOUND", "/P", std::to_string(pic)});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const int number = kTitlePictureNumbers[static_cast<std::size_t>(pic - 1)];
    EXPECT_EQ(title_testing::readPngRgb(shot), title_testing::pictureRgb(title_testing::titlePicture(number)))
        << "/P " << pic << " should show lbm\\" << number << ".lbm";
  }
}

TEST(TitleScreenProgram, WithoutAPictureNumberThePictureIsChosenAtRandom) {
  TitlePack pack(FontSheet::blank);
  std::vector<std::vector<std::uint8_t>> pictures;
  for (int number : kTitlePictureNumbers)
    pictures.push_back(title_testing::pictureRgb(title_testing::titlePicture(number)));
  const auto shot = pack.folder() / "shot.png";
  std::set<std::size_t> seen;
  for (const char* clock : {"08:00:00", "09:13:07", "12:00:00", "13:31:59", "17:45:21", "23:59:58"}) {
    const auto run = runHeadless(pack, "shot:" + shot.string() + " Esc", {"--clock", clock, "/NOSOUND"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rgb = title_testing::readPngRgb(shot);
    const auto found = std::find(pictures.begin(), pictures.end(), rgb);
    ASSERT_NE(found, pictures.end()) << "at " << clock << " the screen is none of the ten pictures";
    seen.insert(static_cast<std::size_t>(found - pictures.begin()));
  }
  EXPECT_GE(seen.size(), 3U);
}

TEST(TitleScreenProgram, EscAndTheExitRowEndWithExitCodeZeroAndSayNothing) {
  TitlePack pack;
  for (const char* keys : {"Esc", "Down Down Down Down Down Down Down Down Down Enter"}) {
    const auto run = runHeadless(pack, keys, {"/NOSOUND"});
    EXPECT_EQ(run.exitCode, 0) << keys << run.err;
    EXPECT_EQ(run.out, "") << keys;
  }
}

TEST(TitleScreenProgram, EachVolumeRowOpensItsOwnFileAndAMissingOneIsAFatalError) {
  TitlePack pack;
  pack.writeClips();
  const std::vector<std::string> files{"DATA\\VX1LORVA.TXT", "DATA\\VX2LORVA.TXT", "DATA\\VX4LORVA.TXT",
                                       "DATA\\VX4LORVB.TXT", "DATA\\VX3LORVA.TXT", "DATA\\VX3LORVB.TXT",
                                       "DATA\\HIST.TXT",     "README.TXT"};
  for (std::size_t row = 1; row <= files.size(); ++row) {
    // Every volume but this row's is there: only its own file can make it fail.
    pack.writeVolumes();
    pack.remove(files[row - 1]);
    std::string keys;
    for (std::size_t i = 1; i < row; ++i) keys += "Down ";
    const auto run = runHeadless(pack, keys + "Enter");
    EXPECT_EQ(run.exitCode, 1) << "row " << row << ": " << run.out << run.err;
    EXPECT_EQ(run.out, "Bloody, lorva file not found!\n") << "row " << row;
  }
}

TEST(TitleScreenProgram, AMissingTitlePictureIsAFatalError) {
  TitlePack pack;
  pack.remove("lbm\\9.lbm");
  const auto run = runHeadless(pack, "Esc", {"/P", "3"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Blast, file not found!\n");
}

TEST(TitleScreenProgram, AVolumeOpenedTwiceIsLoadedTwiceWithTheFirstCopyGivenBackBetween) {
  TitlePack pack;
  pack.writeVolumes();
  // Room for the font sheet, the picture and one copy of the volume, to the byte.
  const auto volume = std::filesystem::file_size(pack.path("DATA\\VX1LORVA.TXT"));
  const auto heap = 64000 + 65280 + volume;
  const auto twice = runHeadless(pack, "Enter Esc Enter Esc Esc", {"--heap", std::to_string(heap), "/NOSOUND"});
  EXPECT_EQ(twice.exitCode, 0) << twice.out << twice.err;
  const auto short1 = runHeadless(pack, "Enter Esc Esc", {"--heap", std::to_string(heap - 1), "/NOSOUND"});
  EXPECT_EQ(short1.exitCode, 1);
  EXPECT_EQ(short1.out, "Not enough memory!\n");
}

TEST(TitleScreenProgram, TheDebugLogShowsTheHeapAtEveryVisitOfTheMenuAndNothingLeaks) {
  TitlePack pack;
  pack.writeVolumes();
  pack.writeClips();
  const auto log = pack.folder() / "debug.log";
  const auto run = runHeadless(pack, "Enter Esc Enter Esc Enter Esc Esc", {"--debug-log", log.string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  std::vector<std::string> heaps;
  for (const std::string& line : testing_support::fileLines(log)) {
    if (const auto at = line.find("menu maxavail="); at != std::string::npos) heaps.push_back(line.substr(at));
  }
  ASSERT_EQ(heaps.size(), 4U);
  // The same volume opened three times: the first visit comes before any clip has played, and
  // after that one clip buffer stays held, always in the same place.
  EXPECT_EQ(heaps[1], heaps[2]);
  EXPECT_EQ(heaps[2], heaps[3]);
}

}  // namespace
