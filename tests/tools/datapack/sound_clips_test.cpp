// The nine sound clips in the data pack: their headers, lengths and levels, as the player takes
// them and as sox measures them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "support/data_pack_names.h"
#include "support/file_contents.h"
#include "support/netpbm_tools.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::fileBytes;

using Bytes = std::vector<std::uint8_t>;

// The bounds are inclusive and used twice: against the length worked out from the byte count, and
// against the length sox reports. At 11,111 samples a second, 0.04 s to 0.15 s allows 445 to 1,666
// samples.
struct ClipCase {
  std::string file;
  double shortest;  // seconds
  double longest;
};

// The two long sounds, then the seven steps.
const std::vector<ClipCase> kClips = [] {
  std::vector<ClipCase> clips;
  for (const std::string& file : testing_support::kLongClipFiles) clips.push_back({file, 0.25, 0.6});
  for (const std::string& file : testing_support::kStepClipFiles) clips.push_back({file, 0.04, 0.15});
  return clips;
}();
constexpr int kRate = 11'111;  // the card's rate, which the headers name

std::filesystem::path clipPath(const std::string& name) { return std::filesystem::path(VXL_RUN_DIR) / "WAVS" / name; }

// Reads an unsigned number stored lowest byte first, by shifting in the bytes from the highest
// address down: 0x67, 0x2B, 0, 0 gives 0x2B67, which is 11,111. The caller makes sure that the
// bytes exist, and that there are at most four of them.
std::uint32_t little(const Bytes& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

TEST(SoundClips, HaveTheCanonicalHeaderAndTheirLength) {
  for (const ClipCase& clip : kClips) {
    SCOPED_TRACE(clip.file);
    const Bytes file = fileBytes(clipPath(clip.file));
    // Stops the test here, since the subtraction below would wrap round on a shorter file and the
    // header reads would run past its end.
    ASSERT_GT(file.size(), 44u);
    const std::size_t samples = file.size() - 44;
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    // The RIFF length leaves out its own eight bytes, the tag and the length field.
    EXPECT_EQ(little(file, 4, 4), file.size() - 8);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(little(file, 16, 4), 16u);      // format chunk size
    EXPECT_EQ(little(file, 20, 2), 1u);       // PCM
    EXPECT_EQ(little(file, 22, 2), 1u);       // mono
    EXPECT_EQ(little(file, 24, 4), 11'111u);  // samples a second
    EXPECT_EQ(little(file, 28, 4), 11'111u);  // bytes a second
    EXPECT_EQ(little(file, 32, 2), 1u);       // block align
    EXPECT_EQ(little(file, 34, 2), 8u);       // bits a sample
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    // The data length must equal all that follows the header, so a further chunk or a pad byte
    // fails here.
    EXPECT_EQ(little(file, 40, 4), samples);
    // The player takes everything after the header, up to 32,767 bytes, as samples: there is
    // nothing else after the data, not even a pad byte.
    EXPECT_EQ(samples % 2, 0u);
    EXPECT_LE(samples, 32'767u);
    // One byte is one sample here, because the header was checked to say mono and 8 bits.
    const double seconds = static_cast<double>(samples) / kRate;
    EXPECT_GE(seconds, clip.shortest);
    EXPECT_LE(seconds, clip.longest);
  }
}

TEST(SoundClips, StartAndEndAtRestAndNeverClip) {
  for (const ClipCase& clip : kClips) {
    SCOPED_TRACE(clip.file);
    const Bytes file = fileBytes(clipPath(clip.file));
    // With more than 40 samples, the first 20 and the last 20 never overlap and the indices below
    // stay in range.
    ASSERT_GT(file.size(), 44u + 40);
    const Bytes samples(file.begin() + 44, file.end());
    // Unsigned 8-bit sound rests at 128, so the distance from 128 is the level.
    EXPECT_EQ(samples.front(), 128);
    EXPECT_EQ(samples.back(), 128);
    int peak = 0;
    for (const std::uint8_t s : samples) peak = std::max(peak, std::abs(s - 128));
    EXPECT_LE(peak, 110) << "too close to full scale";
    EXPECT_GE(peak, 48) << "too quiet to hear over the others";
    // No click: over the first and last 20 samples (under 2 ms) the level only builds up or dies down.
    for (std::size_t i = 0; i < 20; ++i) {
      // The limit grows by a tenth of the clip's own peak per sample, plus 2 for rounding. With a
      // peak of 100 it is 2 at sample 0, 12 at sample 1 and 52 at sample 5; from sample 10 on it
      // is above the peak and cannot fail.
      EXPECT_LE(std::abs(samples[i] - 128), static_cast<int>(i) * peak / 10 + 2) << "sample " << i;
      EXPECT_LE(std::abs(samples[samples.size() - 1 - i] - 128), static_cast<int>(i) * peak / 10 + 2)
          << "from the end " << i;
    }
  }
}

// What sox makes of a file, by the names of its report.
std::string soxReport(const std::filesystem::path& file, const std::vector<std::string>& arguments) {
  const auto sox = netpbm::findTool("sox");
  // This text holds none of the labels looked up later, so the length reads as -1, the check fails
  // and the message is printed with it.
  if (!sox) return "sox not found: install the Debian package sox";
  // The path is made absolute so that it still holds when the tool runs in another folder.
  std::vector<std::string> all{std::filesystem::absolute(file).string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const auto run = testing_support::runBinary(sox->string(), all, std::filesystem::temp_directory_path(), {},
                                              std::chrono::seconds(60));
  // sox writes the report of its stat effect to standard error, so both streams are kept.
  return run.out + run.err;
}

// Takes the number after the first place the label occurs, skipping the spaces that line up the
// column. A missing label gives -1, which is below every clip's shortest length.
double reported(const std::string& report, const std::string& label) {
  const auto at = report.find(label);
  if (at == std::string::npos) return -1;
  std::istringstream in(report.substr(at + label.size()));
  double value = -1;
  in >> value;
  return value;
}

TEST(SoundClips, SoxHearsTheRateLengthAndPeak) {
  for (const ClipCase& clip : kClips) {
    SCOPED_TRACE(clip.file);
    const std::string info = soxReport(clipPath(clip.file), {"-n", "stat"});
    const double seconds = reported(info, "Length (seconds):");
    EXPECT_GE(seconds, clip.shortest) << info;
    EXPECT_LE(seconds, clip.longest) << info;
    const double highest = reported(info, "Maximum amplitude:");
    // The minimum is reported as a negative number; turned positive, it can be compared with the
    // maximum, so the louder side counts. A missing minimum becomes 1 and fails the upper limit.
    const double lowest = -reported(info, "Minimum amplitude:");
    // sox scales samples to the range -1 to 1, so these limits lie just outside the 110 and 48
    // steps of 128 allowed above, about 0.86 and 0.375.
    EXPECT_LT(std::max(highest, lowest), 0.9) << info;
    EXPECT_GT(std::max(highest, lowest), 0.35) << info;

    const auto soxi = netpbm::findTool("soxi");
    ASSERT_TRUE(soxi.has_value());
    const auto rate =
        testing_support::runBinary(soxi->string(), {"-r", std::filesystem::absolute(clipPath(clip.file)).string()},
                                   std::filesystem::temp_directory_path(), {}, std::chrono::seconds(60));
    // The whole output is compared, line end included, so an extra line or a warning on this
    // stream fails too.
    EXPECT_EQ(rate.out, "11111\n");
    const auto channels =
        testing_support::runBinary(soxi->string(), {"-c", std::filesystem::absolute(clipPath(clip.file)).string()},
                                   std::filesystem::temp_directory_path(), {}, std::chrono::seconds(60));
    EXPECT_EQ(channels.out, "1\n");
    const auto encoding =
        testing_support::runBinary(soxi->string(), {"-e", std::filesystem::absolute(clipPath(clip.file)).string()},
                                   std::filesystem::temp_directory_path(), {}, std::chrono::seconds(60));
    EXPECT_EQ(encoding.out, "Unsigned Integer PCM\n");
  }
}

TEST(ClipSynthesiser, MakesTheSameBytesEveryTime) {
  const testing_support::ScratchFolder scratch("clips-again");
  const auto folder = scratch / "clips";  // made by the tool
  const auto run = testing_support::runBinary(VXL_CLIPS_TOOL, {folder.string()}, scratch.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Each clip is compared byte for byte with the one in the data pack, so a change to the
  // synthesiser that alters the sound needs the pack's clips made again.
  for (const ClipCase& clip : kClips)
    EXPECT_EQ(fileBytes(folder / clip.file), fileBytes(clipPath(clip.file))) << clip.file;
}

}  // namespace
