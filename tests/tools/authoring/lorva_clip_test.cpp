// lorva-clip as an author runs it: sound files from an editor made into clips, checked, refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "shared/clip_file/clip_check.h"
#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"
#include "support/wav_fixture.h"

namespace {

namespace fs = std::filesystem;
using clip_fixture::Bytes;
using clip_fixture::chunk;
using clip_fixture::formatChunk;
using clip_fixture::riff;

// Runs in the same named scratch folder that fixture writes to. A bare name such as missing.wav is
// therefore looked up there.
testing_support::BinaryRun lorvaClip(const std::vector<std::string>& arguments) {
  return testing_support::runBinary(LORVA_CLIP_BINARY, arguments, testing_support::scratchFolder("lorva-clip"));
}

// Returns the path with its folder, which the tests also use to build the messages they expect.
// Writing the same name again replaces the file.
fs::path fixture(const std::string& name, const Bytes& bytes) {
  const fs::path path = testing_support::scratchFolder("lorva-clip") / name;
  testing_support::writeFile(path, bytes);
  return path;
}

// Upward zero crossings a second of the clip's samples around 128: the pitch the reader plays.
double upwardCrossingsPerSecond(const Bytes& clip) {
  int crossings = 0;
  // Samples begin at byte 44, after the header, so the first pair is 44 and 45. A step from 127 to
  // 128 counts and one from 128 to 129 does not, which gives one count for each wave. A
  // half-second tone of 440 Hz has about 220 of them in 5,556 samples: 220 x 11,111 / 5,556 is
  // about 440. The clip must hold at least one sample, or the division is by zero.
  for (std::size_t i = 45; i < clip.size(); ++i) crossings += clip[i - 1] < 128 && clip[i] >= 128;
  return crossings * 11'111.0 / static_cast<double>(clip.size() - 44);
}

// A 16-bit stereo 44.1 kHz tone with a LIST chunk before its data, as many editors save it.
Bytes editorTone(double seconds) {
  // The frames are counted at the source rate: 0.5 s gives 22,050 frames, each with two 16-bit
  // samples.
  return riff({formatChunk(2, 44'100, 16), chunk("LIST", Bytes(26, 'x')),
               chunk("data", clip_fixture::sine16(2, 44'100, static_cast<std::size_t>(seconds * 44'100), 440, 0.5))});
}

// The steps build on one another: the raw file fails the check on four counts, make turns it into
// a clip, the same check then passes, and a last make with --normalise overwrites that clip.
TEST(LorvaClip, MakesAnEditorsFileIntoAClipThatPlaysAsMeant) {
  const fs::path in = fixture("tone.wav", editorTone(0.5));
  const fs::path out = testing_support::scratchFolder("lorva-clip") / "TONE.WAV";

  const auto before = lorvaClip({"check", in.string()});
  EXPECT_EQ(before.exitCode, 1);
  for (const char* words : {"16-bit samples", "2 channels", "44,100 samples a second", "'LIST'"}) {
    EXPECT_NE(before.out.find(in.string() + ": "), std::string::npos) << before.out;
    EXPECT_NE(before.out.find(words), std::string::npos) << words << "\n" << before.out;
  }

  const auto made = lorvaClip({"make", in.string(), out.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_NE(made.out.find("5,556 samples"), std::string::npos) << made.out;
  const Bytes clip = testing_support::fileBytes(out);
  // The library's own check is asked as well as the tool, so a fault in how the command reports
  // cannot hide a bad clip.
  EXPECT_TRUE(clips::checkClip(clip).problems.empty());
  EXPECT_EQ(clip.size() - 44, 5'556u);  // 0.5 s at 11,111, made even
  EXPECT_NEAR(upwardCrossingsPerSecond(clip), 440, 4);
  int peak = 0;
  // The subtraction is done in int, so samples below 128 give a negative number and not a large
  // unsigned one.
  for (std::size_t i = 44; i < clip.size(); ++i) peak = std::max(peak, std::abs(clip[i] - 128));
  // Half of full scale is 63.5 steps from the middle. Adding the two equal channels instead of
  // averaging them would give about 127.
  EXPECT_NEAR(peak, 0.5 * 127, 3);  // both channels the same tone: the mix keeps its level
  // The fade: the last 2 ms only die down to the final silence.
  for (std::size_t i = 1; i < 22; ++i) EXPECT_LE(std::abs(clip[clip.size() - i] - 128), static_cast<int>(i) + 1) << i;

  const auto after = lorvaClip({"check", out.string()});
  EXPECT_EQ(after.exitCode, 0) << after.out;
  EXPECT_EQ(after.out, out.string() + ": plays as it sounds elsewhere: 5,556 samples, 0.50 s\n");

  const auto louder = lorvaClip({"make", "--normalise", in.string(), out.string()});
  ASSERT_EQ(louder.exitCode, 0) << louder.err;
  const Bytes normalised = testing_support::fileBytes(out);
  peak = 0;
  for (std::size_t i = 44; i < normalised.size(); ++i) peak = std::max(peak, std::abs(normalised[i] - 128));
  // Normalising brings the peak to nine tenths of full scale, about 114, whatever the level of the
  // source; here it starts from about 64.
  EXPECT_NEAR(peak, 0.9 * 127, 2);
}

TEST(LorvaClip, RefusesAClipTooLongUnlessToldToCutIt) {
  const fs::path in = fixture("long.wav", editorTone(3.5));
  const fs::path out = testing_support::scratchFolder("lorva-clip") / "LONG.WAV";
  fs::remove(out);

  const auto refused = lorvaClip({"make", in.string(), out.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err,
            "lorva-clip: \"" + in.string() +
                "\": 3.50 s (38,889 samples at 11,111 a second) does not fit in the reader's 32,767 sample bytes "
                "(2.95 s); --cut keeps the first 2.95 s\n");
  EXPECT_FALSE(fs::exists(out));

  const auto cut = lorvaClip({"make", "--cut", in.string(), out.string()});
  ASSERT_EQ(cut.exitCode, 0) << cut.err;
  EXPECT_EQ(cut.err, "lorva-clip: \"" + in.string() +
                         "\": cut from 3.50 s to 2.95 s to fit in the reader's 32,767 sample bytes\n");
  const Bytes clip = testing_support::fileBytes(out);
  EXPECT_EQ(clip.size() - 44, 32'766u);
  EXPECT_TRUE(clips::checkClip(clip).problems.empty());

  // At the card's rate the limit is exact: 32,767 samples fit (the last one goes to the fade, so
  // that the count stays even), one more does not.
  const auto atCardRate = [](std::size_t frames) {
    return riff({formatChunk(1, 11'111, 16), chunk("data", clip_fixture::sine16(1, 11'111, frames, 300, 0.5))});
  };
  const auto fits = lorvaClip({"make", fixture("fits.wav", atCardRate(32'767)).string(), out.string()});
  EXPECT_EQ(fits.exitCode, 0) << fits.err;
  EXPECT_EQ(fits.err, "");
  EXPECT_EQ(testing_support::fileBytes(out).size() - 44, 32'766u);
  EXPECT_EQ(lorvaClip({"make", fixture("over.wav", atCardRate(32'768)).string(), out.string()}).exitCode, 1);
}

// Code 1 means that a file is at fault, 2 that the command line is, and 0 is for help asked for.
// The last has to differ from a run with no arguments, which is a usage error.
TEST(LorvaClip, ExitCodesForBadInputAndUsage) {
  const fs::path noise = fixture("noise.wav", Bytes(100, 7));
  const fs::path out = testing_support::scratchFolder("lorva-clip") / "OUT.WAV";
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
  } cases[] = {
      {{"make", noise.string(), out.string()}, 1},
      {{"make", "missing.wav", out.string()}, 1},
      {{"check", noise.string()}, 1},
      {{"check", "missing.wav"}, 1},
      {{"check", testing_support::scratchFolder("lorva-clip").string()}, 1},  // a folder
      {{}, 2},
      {{"play"}, 2},
      {{"make", noise.string()}, 2},
      {{"make", "--loud", noise.string(), out.string()}, 2},
      {{"check"}, 2},
      {{"--help"}, 0},
  };
  for (const auto& c : cases) {
    const auto run = lorvaClip(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << testing::PrintToString(c.arguments) << run.out << run.err;
    // Both streams are searched because check puts its findings on the output stream and make its
    // refusals on the error stream.
    if (c.exitCode == 1) {
      EXPECT_NE((run.out + run.err).find(": "), std::string::npos) << run.out << run.err;
    } else if (c.exitCode == 2) {
      EXPECT_NE(run.err.find("see lorva-clip --help"), std::string::npos) << run.err;
    }
  }
}

TEST(LorvaClip, EveryClipOfTheDataPackPlaysAsItSounds) {
  std::vector<std::string> arguments{"check"};
  for (const auto& entry : fs::directory_iterator(fs::path(VXL_RUN_DIR) / "WAVS"))
    arguments.push_back(entry.path().string());
  // The word check and nine clips make ten. The exact count fails the test when a clip is lost or
  // added, and an empty folder cannot pass unseen.
  ASSERT_EQ(arguments.size(), 10u);
  const auto run = lorvaClip(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.out;
}

// What check passes, make takes, and the other way round: a file whose samples come before its
// format (at byte 44 all the same, behind a JUNK chunk) is refused by both.
TEST(LorvaClip, CheckAndMakeAgreeOnAFileWithItsDataBeforeItsFormat) {
  const fs::path in =
      fixture("data-first.wav",
              riff({chunk("JUNK", Bytes(16, 0)), chunk("data", Bytes(32'767, 128)), formatChunk(1, 11'111, 8)}));
  const auto check = lorvaClip({"check", in.string()});
  const auto make = lorvaClip({"make", in.string(), "made.wav"});
  EXPECT_EQ(check.exitCode, 1) << check.out << check.err;
  EXPECT_NE((check.out + check.err).find("the data chunk comes before the format chunk"), std::string::npos);
  EXPECT_EQ(make.exitCode, 1) << make.err;
}

}  // namespace
