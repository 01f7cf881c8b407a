// The card driver as the port writes it makes, in order, on a fresh machine.
#include <gtest/gtest.h>

#include <vector>

#include "host/recording/recording_host.h"
#include "support/clip_fixture.h"
#include "support/exit_code.h"
#include "vxlorva/vxlorva.h"
#include "wav/wav.h"

namespace {

using platform::PortAccess;
using sound_testing::clipBytes;
using sound_testing::ClipFolder;
using testing_support::exitCodeOf;
using testing_support::TestMachine;

// An expected port write, to compare with the recorded ones by port, value and direction.
PortAccess out(std::uint16_t port, std::uint16_t value) { return PortAccess{PortAccess::Kind::out, port, value}; }

// The card's base 0x220 plus 0x0C. Writing here gives the DSP a command or data byte; reading
// gives its status, with bit 7 set while it is busy.
constexpr std::uint16_t kDsp = 0x22C;

// A started driver on a folder that the test owns and fills. The folder has to outlive this
// object, since Playwav reads the clips from it. Recording begins after startUp, so the log holds
// just what the test itself causes.
struct Driver {
  explicit Driver(const ClipFolder& folder, platform::PcConfig config = {}) : machine(withFolder(folder, config)) {
    vxlorva::resetProgram();
    wav::startUp();
    machine.pc.ports.startRecording();
  }
  // Static because it runs while `machine` is still being built. It takes the config by value, so
  // a test can set another field, such as heapBytes, and still get the folder.
  static platform::PcConfig withFolder(const ClipFolder& folder, platform::PcConfig config) {
    config.currentDirectory = folder.path();
    return config;
  }
  std::vector<PortAccess> writes() const { return machine.pc.ports.recordedWrites(); }
  // The bytes the DSP was given, in order.
  std::vector<std::uint16_t> dspBytes() const {
    // Commands and their operands both come through this port, so one clip of 1000 samples gives
    // D1, 40, A6, 14, E7, 03.
    std::vector<std::uint16_t> bytes;
    for (const PortAccess& access : writes()) {
      if (access.port == kDsp) bytes.push_back(access.value);
    }
    return bytes;
  }
  TestMachine machine;
};

TEST(WavDriver, StartUpFixesTheCardAtPort220OnChannel1) {
  TestMachine machine;
  vxlorva::resetProgram();
  wav::startUp();
  EXPECT_EQ(wav::Base, 0x220);
  EXPECT_EQ(wav::Channel, 1);
  EXPECT_EQ(wav::Pg, 0x83);
  EXPECT_EQ(wav::Add, 0x02);
  EXPECT_EQ(wav::Len, 0x03);
  EXPECT_EQ(wav::ModeReg, 0x49);
}

TEST(WavDriver, SetChannelTakesItsPortsFromTheTableAndKeepsThemForOtherChannels) {
  TestMachine machine;
  vxlorva::resetProgram();
  struct Row {
    std::int16_t channel;
    std::uint8_t pg, add, len, mode;
  };
  // Address port, count port and mode follow from the channel: 2n, 2n + 1 and 0x48 + n. The page
  // ports follow no such rule, so a wrong table entry would show there first.
  for (const Row row : {Row{0, 0x87, 0x00, 0x01, 0x48}, Row{1, 0x83, 0x02, 0x03, 0x49}, Row{2, 0x81, 0x04, 0x05, 0x4A},
                        Row{3, 0x82, 0x06, 0x07, 0x4B}}) {
    wav::SetChannel(row.channel);
    EXPECT_EQ(wav::Channel, row.channel);
    EXPECT_EQ((std::vector<int>{wav::Pg, wav::Add, wav::Len, wav::ModeReg}),
              (std::vector<int>{row.pg, row.add, row.len, row.mode}))
        << "channel " << row.channel;
  }
  // A channel beyond the table is still stored as the number, while the four port values stay
  // those of the channel set before, here 3. This step therefore depends on the loop ending with
  // that channel.
  wav::SetChannel(5);
  EXPECT_EQ(wav::Channel, 5);
  EXPECT_EQ((std::vector<int>{wav::Pg, wav::Add, wav::Len, wav::ModeReg}), (std::vector<int>{0x82, 0x06, 0x07, 0x4B}));
  wav::SetChannel(0x101);  // only the low byte counts
  EXPECT_EQ(wav::Channel, 1);
  EXPECT_EQ(wav::Pg, 0x83);
}

// The channel is masked (4 + 1 = 5) while it is programmed, and the write to 0x0C makes the next
// address byte count as the low one. 1000 samples give the count 999 = 0x3E7, sent as E7 then 03,
// to the controller and again to the DSP. The channel is unmasked before command 0x14 starts the
// card, which then asks for data at once.
TEST(WavDriver, OneClipIsSpeakerVolumeThenTheChannelThenTheDsp) {
  ClipFolder folder;
  folder.write("WAVS/A.WAV", clipBytes(1000));
  Driver driver(folder);
  wav::Playwav("WAVS\\A.WAV");
  // The buffer is taken from the top of the heap: it ends at 0x99800, so it starts at 0x91801,
  // address 0x1801 in page 9.
  EXPECT_EQ(driver.writes(), (std::vector<PortAccess>{
                                 out(kDsp, 0xD1),
                                 out(0x224, 0x22),
                                 out(0x225, 0xDD),
                                 out(0x0A, 0x05),
                                 out(0x0C, 0x00),
                                 out(0x0B, 0x49),
                                 out(0x02, 0x01),
                                 out(0x02, 0x18),
                                 out(0x83, 0x09),
                                 out(0x03, 0xE7),
                                 out(0x03, 0x03),
                                 out(0x0A, 0x01),
                                 out(kDsp, 0x40),
                                 out(kDsp, 0xA6),
                                 out(kDsp, 0x14),
                                 out(kDsp, 0xE7),
                                 out(kDsp, 0x03),
                             }));
  // The samples are in memory by now, so the file is closed although the sound has just begun.
  EXPECT_EQ(driver.machine.pc.files.openFiles(), 0U);
}

TEST(WavDriver, CountsAreOneLessThanTheBytesReadAndAtMost32766) {
  struct Case {
    std::size_t samples;
    std::uint16_t low, high;
  };
  // 40000 samples are cut to the 32767 that the buffer holds, so the count is 32766 = 0x7FFE, the
  // same as for a clip of exactly that size. One sample gives a count of 0, which still moves one
  // byte.
  for (const Case c : {Case{1000, 0xE7, 0x03}, Case{40000, 0xFE, 0x7F}, Case{1, 0x00, 0x00}, Case{32767, 0xFE, 0x7F}}) {
    ClipFolder folder;
    folder.write("WAVS/A.WAV", clipBytes(c.samples));
    Driver driver(folder);
    wav::Playwav("WAVS\\A.WAV");
    std::vector<std::uint16_t> countBytes;
    for (const PortAccess& access : driver.writes()) {
      if (access.port == 0x03) countBytes.push_back(access.value);
    }
    EXPECT_EQ(countBytes, (std::vector<std::uint16_t>{c.low, c.high})) << c.samples << " samples";
    // The DSP has to get the same count as the DMA channel, or one would stop before the other.
    EXPECT_EQ(driver.dspBytes(), (std::vector<std::uint16_t>{0xD1, 0x40, 0xA6, 0x14, c.low, c.high}))
        << c.samples << " samples";
  }
}

TEST(WavDriver, TheBufferAddressGoesOutAsLowByteHighByteAndPage) {
  ClipFolder folder;
  Driver driver(folder);
  // 0x2345:0x0008 is linear 0x23450 + 8 = 0x23458: page 2, then 0x58 and 0x34. Called directly,
  // DMAPlay sends no speaker or volume bytes, so mask, flip-flop and mode take indexes 0 to 2 and
  // the address starts at 3.
  wav::DMAPlay(0x2345, 0x0008, 100);
  const std::vector<PortAccess> writes = driver.writes();
  ASSERT_GE(writes.size(), 6U);
  EXPECT_EQ(writes[3], out(0x02, 0x58));
  EXPECT_EQ(writes[4], out(0x02, 0x34));
  EXPECT_EQ(writes[5], out(0x83, 0x02));
}

TEST(WavDriver, EveryDspByteWaitsForTheBusyBitToClear) {
  ClipFolder folder;
  folder.write("WAVS/A.WAV", clipBytes(10));
  Driver driver(folder);
  wav::Playwav("WAVS\\A.WAV");
  // Before every byte to the DSP, the status was read until it showed ready.
  const auto& log = driver.machine.pc.ports.recorded();
  int bytes = 0;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].kind != PortAccess::Kind::out || log[i].port != kDsp) continue;
    ++bytes;
    // Keeps log[i - 1] within the log: at i = 0 the unsigned index would wrap.
    ASSERT_GT(i, 0U);
    EXPECT_EQ(log[i - 1].kind, PortAccess::Kind::in);
    EXPECT_EQ(log[i - 1].port, kDsp);
    EXPECT_EQ(log[i - 1].value & 0x80, 0);
  }
  // Speaker on, the rate command with its operand, and the play command with two count bytes. The
  // number also shows that the loop above had something to check.
  EXPECT_EQ(bytes, 6);
  EXPECT_EQ(driver.machine.pc.soundBlaster.bytesLost(), 0U);
}

TEST(WavDriver, AMissingClipStillSendsSpeakerAndVolumeThenEndsWithTheReport) {
  ClipFolder folder;
  Driver driver(folder);
  const auto code = exitCodeOf([] { wav::Playwav("WAVS\\NONE.WAV"); });
  EXPECT_EQ(code, 1);
  // Speaker and volume go out before the file is opened, so they appear even though no clip
  // follows.
  EXPECT_EQ(driver.writes(), (std::vector<PortAccess>{out(kDsp, 0xD1), out(0x224, 0x22), out(0x225, 0xDD)}));
  EXPECT_EQ(driver.machine.host.console, "Hell, wav file not found!\n");
  EXPECT_EQ(driver.machine.host.consoleAttributes.front(), 0x04);  // red on black
  // Back in text mode, where the report can be read.
  EXPECT_EQ(driver.machine.pc.vga.mode(), 3);
}

TEST(WavDriver, WithoutTheBufferTheRunTimeErrorEndsTheProgram) {
  ClipFolder folder;
  folder.write("WAVS/A.WAV", clipBytes(10));
  // One byte short of the buffer. Ten samples would fit easily, but the driver takes the full
  // buffer size whatever the clip's length; 203 is Pascal's run-time error for a heap overflow.
  Driver driver(folder, {.heapBytes = wav::kBufferBytes - 1});
  EXPECT_EQ(exitCodeOf([] { wav::Playwav("WAVS\\A.WAV"); }), 203);
}

TEST(WavDriver, AClipWithNoSamplesStartsNoTransferAndHoldsNoBuffer) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    platform::FileFault fault;
  };
  const std::vector<Case> cases{
      {"header only", std::vector<std::uint8_t>(44, 0x11), {}},
      {"shorter than its header", std::vector<std::uint8_t>(10, 0x11), {}},
      {"empty", {}, {}},
      {"failed read", clipBytes(1000), {.name = "WAVS\\A.WAV", .readStatus = 100}},
  };
  for (const Case& c : cases) {
    ClipFolder folder;
    folder.write("WAVS/A.WAV", c.bytes);
    Driver driver(folder);
    if (!c.fault.name.empty()) driver.machine.pc.files.plantFault(c.fault);
    // Measured before any clip has played, so an equal value afterwards means the buffer was given
    // back, unlike after a clip that plays, whose buffer stays held.
    const std::int32_t freeBefore = driver.machine.pc.heap.largestFree();
    // No exit code: unlike a missing file, a clip without samples lets the program go on.
    EXPECT_EQ(exitCodeOf([] { wav::Playwav("WAVS\\A.WAV"); }), std::nullopt) << c.what;
    EXPECT_EQ(driver.writes(), (std::vector<PortAccess>{out(kDsp, 0xD1), out(0x224, 0x22), out(0x225, 0xDD)}))
        << c.what;
    EXPECT_TRUE(driver.machine.host.clips.empty()) << c.what;
    EXPECT_EQ(driver.machine.pc.heap.largestFree(), freeBefore) << c.what;
    EXPECT_EQ(driver.machine.pc.files.openFiles(), 0U) << c.what;
  }
}

TEST(WavDriver, TheNextClipCutsTheLastOneOffBeforeItsBufferIsGivenBack) {
  ClipFolder folder;
  folder.write("WAVS/A.WAV", clipBytes(1000));
  Driver driver(folder);
  wav::Playwav("WAVS\\A.WAV");
  // Restarted so that the log holds the second clip alone; its first three writes are speaker and
  // volume.
  driver.machine.pc.ports.startRecording();
  wav::Playwav("WAVS\\A.WAV");
  const std::vector<PortAccess> writes = driver.writes();
  ASSERT_GE(writes.size(), 5U);
  // Were the buffer released first, the channel could go on reading memory that already belongs to
  // something else.
  EXPECT_EQ(writes[3], out(0x0A, 0x05));  // masked before the buffer is reused
  EXPECT_EQ(writes[4], out(0x0A, 0x05));  // and again as the transfer is programmed
  EXPECT_EQ(wav::WavBuffer, platform::FarPtr::fromLinear(platform::Heap::kStart + platform::Heap::kDefaultBytes -
                                                         wav::kBufferBytes));  // the same block again
}

TEST(WavDriver, NoCardAtTheBaseEndsNothingAndHangsNothing) {
  ClipFolder folder;
  folder.write("WAVS/A.WAV", clipBytes(100));
  Driver driver(folder);
  wav::SetBase(0x300);  // nothing answers there: the status port reads as an open bus, busy
  // Playwav has to return normally from all fifty calls, with a card that never becomes ready.
  for (int i = 0; i < 50; ++i) wav::Playwav("WAVS\\A.WAV");
  EXPECT_TRUE(wav::CardSilent);
  EXPECT_TRUE(driver.machine.host.clips.empty());
  // The driver gave up once; afterwards it no longer waits on the card at all.
  std::size_t statusReads = 0;
  for (const PortAccess& access : driver.machine.pc.ports.recorded()) {
    if (access.kind == PortAccess::Kind::in) ++statusReads;
  }
  // One full wait of 65536 reads, spent on the first DSP byte of the first clip. Waiting again for
  // each clip would make at least fifty times as many.
  EXPECT_EQ(statusReads, 0x10000U);
}

}  // namespace
