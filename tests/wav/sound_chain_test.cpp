// From a clip file through the driver, the DMA controller and the card to the host.
#include <gtest/gtest.h>

#include <vector>

#include "host/recording/recording_host.h"
#include "support/clip_fixture.h"
#include "vxlorva/vxlorva.h"
#include "wav/sample_buffer.h"
#include "wav/wav.h"

namespace {

using sound_testing::clipBytes;
using sound_testing::ClipFolder;
using testing_support::TestMachine;

// A machine on its own scratch folder with the driver started: a test adds clips, calls Playwav
// and reads what the host received. A smaller `heapBytes` lets a test decide where the sample
// buffer can lie.
struct Chain {
  explicit Chain(std::uint32_t heapBytes = platform::Heap::kDefaultBytes)
      : machine({.currentDirectory = folder.path(), .heapBytes = heapBytes}) {
    vxlorva::resetProgram();
    wav::startUp();
  }
  // Writes a clip under WAVS and returns its sample bytes, those after the 44-byte header; tests
  // cut them down where less is to play. Different seeds tell two clips apart.
  std::vector<std::uint8_t> add(const std::string& name, std::size_t samples, std::uint8_t seed = 0) {
    const std::vector<std::uint8_t> bytes = clipBytes(samples, seed);
    folder.write("WAVS/" + name, bytes);
    return {bytes.begin() + 44, bytes.end()};
  }
  // Where the transfer of channel 1 began, as the channel was programmed.
  std::uint32_t transferStart() const {
    // The page register gives the address bits from 16 up, the base address the low 16: page 9 and
    // 0x1801 make 0x91801.
    const auto& channel = machine.pc.dma.channel(1);
    return static_cast<std::uint32_t>(channel.page) << 16 | channel.baseAddress;
  }
  // Declared before `machine`, whose initialiser takes folder.path(): members are built in this
  // order.
  ClipFolder folder;
  TestMachine machine;
};

TEST(SoundChain, AClipReachesTheHostAsItsBytesFrom44OnAt11111PerSecondAndVolumeDD) {
  for (const std::size_t samples : {std::size_t{1}, std::size_t{1000}, std::size_t{32767}}) {
    Chain chain;
    const auto expected = chain.add("A.WAV", samples);
    wav::Playwav("wavs\\a.wav");
    ASSERT_EQ(chain.machine.host.clips.size(), 1U) << samples;
    const auto& clip = chain.machine.host.clips[0];
    EXPECT_EQ(clip.samples, expected) << samples;
    // Follows from the time constant 0xA6 sent to the DSP: 1000000 / (256 - 166) = 11111.
    EXPECT_EQ(clip.samplesPerSecond, 11111U);
    EXPECT_EQ(clip.volume, 0xDD);
  }
}

TEST(SoundChain, OnlyTheFirst32767SamplesOfALongerFilePlay) {
  Chain chain;
  auto expected = chain.add("A.WAV", 40000);
  expected.resize(32767);
  wav::Playwav("WAVS\\A.WAV");
  ASSERT_EQ(chain.machine.host.clips.size(), 1U);
  EXPECT_EQ(chain.machine.host.clips[0].samples, expected);
}

TEST(SoundChain, EachOfTwoClipsInQuickSuccessionIsPlayedFromItsStart) {
  Chain chain;
  const auto first = chain.add("A.WAV", 5000, 1);
  const auto second = chain.add("B.WAV", 3000, 99);
  wav::Playwav("WAVS\\A.WAV");
  wav::Playwav("WAVS\\B.WAV");
  wav::Playwav("WAVS\\A.WAV");
  ASSERT_EQ(chain.machine.host.clips.size(), 3U);
  EXPECT_EQ(chain.machine.host.clips[0].samples, first);
  EXPECT_EQ(chain.machine.host.clips[1].samples, second);
  EXPECT_EQ(chain.machine.host.clips[2].samples, first);
}

// At the very top, a buffer of 0x7FFF bytes would run from 0x19001 to 0x20FFF. The DMA controller
// does not carry from its 16-bit address into the page register, so such a transfer would wrap
// round to 0x10000 in mid-clip.
TEST(SoundChain, TheBufferIsPlacedSoNoTransferCrossesA64KPage) {
  // The heap ends 4 KB past the page boundary at 0x20000, so a buffer at its very top would
  // straddle the boundary; blocks below come and go between the clips.
  Chain chain(0x21000 - platform::Heap::kStart);
  const auto expected = chain.add("A.WAV", 32767);
  std::int32_t largestAfterFirst = 0;
  for (int round = 0; round < 3; ++round) {
    const auto other = chain.machine.pc.heap.take(0x1000 * (round + 1));
    ASSERT_TRUE(other.has_value());
    wav::Playwav("WAVS\\A.WAV");
    chain.machine.pc.heap.release(*other, 0x1000 * (round + 1));
    ASSERT_EQ(chain.machine.host.clips.size(), static_cast<std::size_t>(round + 1));
    EXPECT_EQ(chain.machine.host.clips.back().samples, expected);
    EXPECT_FALSE(wav::crossesPage(chain.transferStart(), 32767)) << std::hex << chain.transferStart();
    EXPECT_FALSE(wav::crossesPage(wav::WavBuffer.linear(), wav::kBufferBytes));
    if (round == 0) largestAfterFirst = chain.machine.pc.heap.largestFree();
    // A clip's buffer stays held after Playwav returns, so the free space has to settle at one
    // value; a round that kept an extra block would shrink it.
    EXPECT_EQ(chain.machine.pc.heap.largestFree(), largestAfterFirst);
  }
}

TEST(SoundChain, WithMemoryShortAStraddlingBufferPlaysOnlyTheLargerPartWithinOnePage) {
  // Room for exactly one buffer, at 0x1F000: 4 KB below the page end, 28 KB above it.
  Chain chain(0xF000 + wav::kBufferBytes);
  auto expected = chain.add("A.WAV", 32767);
  ASSERT_TRUE(chain.machine.pc.heap.take(0xF000).has_value());
  wav::Playwav("WAVS\\A.WAV");
  ASSERT_EQ(chain.machine.host.clips.size(), 1U);
  EXPECT_EQ(chain.transferStart(), 0x20000U);
  // 0x26FFF - 0x20000 = 0x6FFF, so the first 28671 samples are expected, against 4096 that would
  // fit below the boundary.
  expected.resize(0x1F000 + wav::kBufferBytes - 0x20000);
  EXPECT_EQ(chain.machine.host.clips[0].samples, expected);
  // The whole block stays held, including the 4 KB that the transfer leaves unused.
  EXPECT_EQ(chain.machine.pc.heap.largestFree(), 0);
}

}  // namespace
