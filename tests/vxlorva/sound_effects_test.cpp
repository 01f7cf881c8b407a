// The step sound and the long sound: their clip lists, their random choice, and silence.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/recording/recording_host.h"
#include "support/clip_fixture.h"
#include "support/exit_code.h"
#include "vxlorva/vxlorva.h"
#include "wav/wav.h"

namespace {

using sound_testing::clipBytes;
using sound_testing::ClipFolder;
using testing_support::exitCodeOf;
using testing_support::TestMachine;

// The nine clip files, each with samples of its own, so a played clip tells which file it was.
struct ClipPack {
  ClipPack() {
    for (const std::string_view dosName : vxlorva::dotClips) add(dosName);
    for (const std::string_view dosName : vxlorva::longClips) add(dosName);
  }
  void add(std::string_view dosName) {
    // Takes what follows the backslash, so the clip is written under WAVS with the letter case it
    // has in the list.
    const std::string name(dosName.substr(dosName.find('\\') + 1));
    const auto bytes = clipBytes(200 + seed, seed);
    folder.write("WAVS/" + name, bytes);
    // The key is the sample data without the 44 bytes in front of it, because the recording host
    // is asked for a clip's samples and not for its file name.
    byContent[std::vector<std::uint8_t>(bytes.begin() + 44, bytes.end())] = std::string(dosName);
    // Nine clips use the seeds 0, 17 and so on up to 136. They stay within a byte without
    // wrapping, so no two clips share a seed or a length.
    seed = static_cast<std::uint8_t>(seed + 17);
  }
  std::uint8_t seed = 0;
  ClipFolder folder;
  std::map<std::vector<std::uint8_t>, std::string> byContent;
};

struct Effects {
  explicit Effects(const ClipFolder& folder) : machine({.currentDirectory = folder.path()}) {
    vxlorva::resetProgram();
    wav::startUp();
    vxlorva::sound = true;
    // A fixed seed makes the draws the same on each run, so the tolerances in the frequency test
    // can't fail by chance now and then.
    machine.pc.random.seed(12345);
  }
  TestMachine machine;
};

TEST(SoundEffects, EachClipOfEachListIsChosenAboutEquallyOften) {
  ClipPack pack;
  Effects effects(pack.folder);
  constexpr int kDots = 7000;
  constexpr int kLongs = 2000;
  for (int i = 0; i < kDots; ++i) vxlorva::Playdot();
  for (int i = 0; i < kLongs; ++i) vxlorva::Playlong();
  const auto& clips = effects.machine.host.clips;
  // Must hold before the clips are split by position: the first 7000 belong to Playdot and the
  // rest to Playlong.
  ASSERT_EQ(clips.size(), static_cast<std::size_t>(kDots + kLongs));

  std::map<std::string, int> dots;
  std::map<std::string, int> longs;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const auto found = pack.byContent.find(clips[i].samples);
    ASSERT_NE(found, pack.byContent.end()) << "clip " << i << " is none of the files";
    ++(i < kDots ? dots : longs)[found->second];
  }
  // Together with the checks by name below, this shows that neither function plays a clip from the
  // other's list: a stray clip would be an eighth name here.
  ASSERT_EQ(dots.size(), 7U);
  ASSERT_EQ(longs.size(), 2U);
  for (const std::string_view name : vxlorva::dotClips) {
    EXPECT_NEAR(dots[std::string(name)], kDots / 7.0, 120) << name;  // about four standard deviations
  }
  for (const std::string_view name : vxlorva::longClips) {
    // 1000 are expected for either clip with a standard deviation of about 22, so 100 is more than
    // four deviations.
    EXPECT_NEAR(longs[std::string(name)], kLongs / 2.0, 100) << name;
  }
}

TEST(SoundEffects, WithSoundOffNothingIsOpenedDrawnOrWritten) {
  ClipFolder empty;  // no clip files at all: opening one would end the program
  Effects effects(empty);
  vxlorva::sound = false;
  effects.machine.pc.ports.startRecording();
  // The draw count is compared as well, so a silent run leaves the random sequence where it was.
  const std::uint64_t drawsBefore = effects.machine.pc.random.draws();
  const auto code = exitCodeOf([] {
    for (int i = 0; i < 100; ++i) {
      vxlorva::Playdot();
      vxlorva::Playlong();
    }
  });
  EXPECT_EQ(code, std::nullopt);
  EXPECT_EQ(effects.machine.pc.random.draws(), drawsBefore);
  EXPECT_TRUE(effects.machine.pc.ports.recorded().empty());
  EXPECT_TRUE(effects.machine.host.clips.empty());
}

TEST(SoundEffects, AThousandStepSoundsLeaveTheLargestFreeBlockAsTheFirstDid) {
  ClipPack pack;
  Effects effects(pack.folder);
  vxlorva::Playdot();
  // Measured after the first sound and not before it, so that memory the first sound may keep is
  // part of the baseline; what is tested is that later sounds take no more.
  const std::int32_t afterFirst = effects.machine.pc.heap.largestFree();
  for (int i = 0; i < 999; ++i) {
    vxlorva::Playdot();
    if (i % 2 == 0) vxlorva::Playlong();
  }
  EXPECT_EQ(effects.machine.pc.heap.largestFree(), afterFirst);
  // 1 + 999 step sounds, plus 500 long ones for the even values of i.
  EXPECT_EQ(effects.machine.host.clips.size(), 1500U);
}

TEST(SoundEffects, AMissingClipEndsTheProgramOnlyWhenItIsDrawn) {
  ClipPack pack;
  std::filesystem::remove(pack.folder.path() / "WAVS" / "beep31.WAV");
  Effects effects(pack.folder);
  for (int i = 0; i < 50; ++i) vxlorva::Playlong();  // the long sounds are all there
  const auto code = exitCodeOf([] {
    // With seven clips drawn about equally often, the chance of missing one in a thousand draws is
    // (6/7)^1000, which is practically nil.
    for (int i = 0; i < 1000; ++i) vxlorva::Playdot();
  });
  EXPECT_EQ(code, 1);
  EXPECT_NE(effects.machine.host.console.find("Hell, wav file not found!"), std::string::npos);
}

}  // namespace
