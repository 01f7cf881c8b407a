// The modelled card and DMA controller alone, driven by writing their ports.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "host/recording/recording_host.h"

namespace {

using testing_support::TestMachine;

// Programs the modelled DMA channel and the DSP through Card's port writes, then compares the
// clips the host was given with the bytes in memory. The order matters: the speaker is turned on
// with 0xD1 and the volume set, channel 1 is programmed and unmasked, and then `output` sends the
// command that starts the transfer. The clip is there as soon as that call returns, so no test
// waits for it. The closing tests leave the DSP out and check the DMA controller by itself.
constexpr std::uint16_t kDsp = 0x22C;

struct Card {
  TestMachine machine;
  platform::PortBus& ports = machine.pc.ports;

  // Status reads are what bring the end of the busy time nearer, so polling lets the DSP take the
  // next byte. The limit of 100 keeps a stuck busy bit from hanging the test.
  void dsp(std::uint8_t byte) {
    for (int i = 0; i < 100 && (ports.in(kDsp)&0x80) != 0; ++i) {
    }
    ports.out(kDsp, byte);
  }
  void mixer(std::uint8_t index, std::uint8_t value) {
    ports.out(0x224, index);
    ports.out(0x225, value);
  }
  // Channel 1 set up as the driver sets it: `mode`, physical address `linear`, `bytes` to move.
  void channel1(std::uint32_t linear, std::uint32_t bytes, std::uint8_t mode = 0x49, bool unmask = true) {
    // The channel is masked while it is half programmed; the write to 0x0C then resets the
    // flip-flop, so that the next byte to 0x02 is taken as the low one.
    ports.out(0x0A, 0x05);
    ports.out(0x0C, 0);
    ports.out(0x0B, mode);
    ports.out(0x02, static_cast<std::uint8_t>(linear));
    ports.out(0x02, static_cast<std::uint8_t>(linear >> 8));
    ports.out(0x83, static_cast<std::uint8_t>(linear >> 16));
    // The chip stops after passing zero, so it is given one less: 1,000 bytes are sent as 999,
    // 0xE7 and then 0x03.
    ports.out(0x03, static_cast<std::uint8_t>(bytes - 1));
    ports.out(0x03, static_cast<std::uint8_t>((bytes - 1) >> 8));
    if (unmask) ports.out(0x0A, 0x01);
  }
  void output(std::uint8_t timeConstant, std::uint32_t bytes) {
    // 0x40 takes the time constant and 0x14 the length of an 8-bit output, again less one. The
    // rate is 1,000,000 / (256 - constant): 0xA6 is 166, which gives 1,000,000 / 90 = 11,111.
    dsp(0x40);
    dsp(timeConstant);
    dsp(0x14);
    dsp(static_cast<std::uint8_t>(bytes - 1));
    dsp(static_cast<std::uint8_t>((bytes - 1) >> 8));
  }
  void fill(std::uint32_t linear, std::uint32_t bytes, std::uint8_t first) {
    for (std::uint32_t i = 0; i < bytes; ++i) machine.pc.memory.write(linear + i, static_cast<std::uint8_t>(first + i));
  }
  std::vector<std::uint8_t> memory(std::uint32_t linear, std::uint32_t bytes) const {
    auto span = machine.pc.memory.bytes(linear, bytes);
    return {span.begin(), span.end()};
  }
};

TEST(SoundBlaster, ATransferPlaysExactlyTheBytesTheChannelPointsAtAtTheRateAndVolumeGiven) {
  Card card;
  card.fill(0x23458, 1000, 0x40);
  card.fill(0x23458 + 1000, 16, 0x00);  // what follows must not be played
  card.dsp(0xD1);
  card.mixer(0x22, 0xDD);
  card.channel1(0x23458, 1000);
  card.output(0xA6, 1000);
  ASSERT_EQ(card.machine.host.clips.size(), 1U);
  const auto& clip = card.machine.host.clips[0];
  EXPECT_EQ(clip.samples, card.memory(0x23458, 1000));
  EXPECT_EQ(clip.samplesPerSecond, 11111U);
  EXPECT_EQ(clip.volume, 0xDD);
  EXPECT_EQ(card.machine.pc.soundBlaster.bytesLost(), 0U);
}

TEST(SoundBlaster, RateFollowsTheTimeConstantAndVolumeTheMixer) {
  struct Case {
    std::uint8_t timeConstant;
    std::uint8_t volume;
    std::uint32_t rate;
  };
  // Fractions of the rate are dropped: 1,000,000 / 256 is 3,906.25. The volumes 0xF0 and 0x0F have
  // unequal halves, so swapped halves would show.
  for (const Case c : {Case{0x00, 0x11, 3906}, Case{0x83, 0xF0, 8000}, Case{0xD3, 0x0F, 22222}}) {
    Card card;
    card.dsp(0xD1);
    card.mixer(0x22, c.volume);
    card.channel1(0x30000, 10);
    card.output(c.timeConstant, 10);
    ASSERT_EQ(card.machine.host.clips.size(), 1U);
    EXPECT_EQ(card.machine.host.clips[0].samplesPerSecond, c.rate);
    EXPECT_EQ(card.machine.host.clips[0].volume, c.volume);
  }
}

TEST(SoundBlaster, TheAddressWrapsInsideItsPage) {
  Card card;
  card.fill(0x2FFF0, 16, 0x10);  // the last bytes of page 2
  card.fill(0x20000, 16, 0x80);  // the first bytes of page 2, where the address wraps to
  card.fill(0x30000, 16, 0xF0);  // the next page, which the chip never reaches
  card.dsp(0xD1);
  // Only the 16-bit address counts on: after 0xFFFF it is 0, and the page register stays at 2.
  card.channel1(0x2FFF0, 32);
  card.output(0xA6, 32);
  ASSERT_EQ(card.machine.host.clips.size(), 1U);
  std::vector<std::uint8_t> expected = card.memory(0x2FFF0, 16);
  const std::vector<std::uint8_t> wrapped = card.memory(0x20000, 16);
  expected.insert(expected.end(), wrapped.begin(), wrapped.end());
  EXPECT_EQ(card.machine.host.clips[0].samples, expected);
}

TEST(SoundBlaster, OnlyAnUnmaskedChannelSetForReadsFromMemoryPlays) {
  struct Case {
    const char* what;
    std::uint8_t mode;
    bool unmask;
  };
  // The low two bits of the mode name the channel and the next two the direction: 0x49 is channel
  // 1 reading memory, 0x45 writing it, 0x41 verifying. 0x4A is addressed to channel 2, so channel
  // 1 gets no mode that plays.
  for (const Case c : {Case{"masked", 0x49, false}, Case{"write to memory", 0x45, true}, Case{"verify", 0x41, true},
                       Case{"set for another channel", 0x4A, true}}) {
    Card card;
    card.dsp(0xD1);
    card.channel1(0x30000, 100, c.mode, c.unmask);
    card.output(0xA6, 100);
    EXPECT_TRUE(card.machine.host.clips.empty()) << c.what;
    EXPECT_EQ(card.machine.pc.soundBlaster.transfersStarted(), 0U) << c.what;
  }
}

TEST(SoundBlaster, ASecondTransferStartsAfreshFromItsOwnBytes) {
  Card card;
  card.fill(0x30000, 500, 1);
  card.fill(0x40000, 300, 100);
  card.dsp(0xD1);
  card.channel1(0x30000, 500);
  card.output(0xA6, 500);
  card.channel1(0x40000, 300);
  card.output(0xA6, 300);
  ASSERT_EQ(card.machine.host.clips.size(), 2U);
  EXPECT_EQ(card.machine.host.clips[1].samples, card.memory(0x40000, 300));
}

TEST(SoundBlaster, TheChannelGivesNoMoreThanItsCountAndThenMasksItself) {
  Card card;
  card.dsp(0xD1);
  card.channel1(0x30000, 100);
  card.output(0xA6, 1000);  // the DSP asks for more than the channel was given
  ASSERT_EQ(card.machine.host.clips.size(), 1U);
  EXPECT_EQ(card.machine.host.clips[0].samples.size(), 100U);
  EXPECT_TRUE(card.machine.pc.dma.channel(1).masked);
  EXPECT_EQ(card.ports.in(0x08) & 0x02, 0x02);  // terminal count of channel 1
  card.output(0xA6, 100);
  EXPECT_EQ(card.machine.host.clips.size(), 1U);  // nothing until it is programmed again
}

TEST(SoundBlaster, ABytePushedWhileTheDspIsBusyIsLost) {
  Card card;
  card.ports.out(kDsp, 0xD1);
  EXPECT_NE(card.ports.in(kDsp)&0x80, 0);  // busy for a while after each byte
  card.ports.out(kDsp, 0x40);              // not waited for
  EXPECT_EQ(card.machine.pc.soundBlaster.bytesLost(), 1U);
  // Starts at 1 for the read above. The total equals the busy time of one byte, so the lost byte
  // must not have started it afresh.
  int reads = 1;
  while ((card.ports.in(kDsp)&0x80) != 0 && reads < 100) ++reads;
  EXPECT_EQ(reads, static_cast<int>(platform::SoundBlaster::kBusyReadsAfterByte));
}

TEST(SoundBlaster, WithTheSpeakerOffATransferIsMuted) {
  Card card;
  card.mixer(0x22, 0xDD);
  card.channel1(0x30000, 10);
  card.output(0xA6, 10);
  ASSERT_EQ(card.machine.host.clips.size(), 1U);
  // The clip still reaches the host, but at volume 0 whatever the mixer says.
  EXPECT_EQ(card.machine.host.clips[0].volume, 0);
}

TEST(DmaController, RegistersReadBackThroughTheFlipFlop) {
  Card card;
  card.channel1(0x5ABCD, 0x1235, 0x49, false);
  // Reads go through the same flip-flop as writes, so it is reset to make the low byte come first.
  // The count reads 0x1234, one less than the bytes given.
  card.ports.out(0x0C, 0);
  EXPECT_EQ(card.ports.in(0x02), 0xCD);
  EXPECT_EQ(card.ports.in(0x02), 0xAB);
  EXPECT_EQ(card.ports.in(0x03), 0x34);
  EXPECT_EQ(card.ports.in(0x03), 0x12);
  EXPECT_EQ(card.ports.in(0x83), 0x05);
  const auto& channel = card.machine.pc.dma.channel(1);
  EXPECT_EQ(channel.mode, 0x49);
  EXPECT_TRUE(channel.masked);
}

// The controller moves a device's bytes a span at a time; the chip moves them one by one. Each
// case is set against that byte-by-byte model: counting up or down, wrapping inside the page,
// auto-initialising at the terminal count or masking, asked for fewer or more than the count.
TEST(DmaController, ATransferMovesTheBytesTheChipMovesOneByOne) {
  struct Case {
    const char* what;
    std::uint32_t linear;
    std::uint32_t count;  // bytes the channel is given
    std::uint8_t mode;
    std::uint32_t asked;
  };
  // Bit 0x10 of the mode asks for auto-initialising and 0x20 for counting down, so 0x79 is 0x49
  // with both.
  const Case cases[] = {
      {"up, within the page", 0x31000, 300, 0x49, 300},
      {"up, asked for less", 0x31000, 300, 0x49, 120},
      {"up, across the wrap", 0x3FF00, 600, 0x49, 600},
      {"up, auto-initialised", 0x31000, 100, 0x59, 350},
      {"down, within the page", 0x31000, 300, 0x69, 300},
      {"down, across the wrap", 0x30080, 600, 0x69, 700},
      {"down, auto-initialised across the wrap", 0x30010, 40, 0x79, 130},
      {"a page beyond the megabyte", 0xF31000, 200, 0x49, 200},
  };
  for (const Case& c : cases) {
    Card card;
    for (std::uint32_t i = 0; i < platform::Memory::kSize; ++i) {
      // i * 7 alone repeats every 256 bytes; adding i >> 8 makes those rows differ, so a slip of
      // 256 shows.
      card.machine.pc.memory.write(i, static_cast<std::uint8_t>(i * 7 + (i >> 8)));
    }
    card.channel1(c.linear, c.count, c.mode);
    // The model: one byte at a time, as the chip does.
    std::uint16_t address = static_cast<std::uint16_t>(c.linear);
    auto count = static_cast<std::uint16_t>(c.count - 1);
    bool masked = false;
    std::vector<std::uint8_t> expected;
    while (expected.size() < c.asked) {
      expected.push_back(card.machine.pc.memory.read((c.linear >> 16 & 0xFF) << 16 | address));
      address = static_cast<std::uint16_t>((c.mode & 0x20) != 0 ? address - 1 : address + 1);
      // Tested before it is lowered, so a count of 0 still moves a byte, and 0xFFFF is left when
      // the channel masks. With 350 asked of 100, three reloads and 50 more bytes leave address
      // 0x1032 and count 49.
      if (count-- != 0) continue;
      if ((c.mode & 0x10) != 0) {
        address = static_cast<std::uint16_t>(c.linear);
        count = static_cast<std::uint16_t>(c.count - 1);
      } else {
        masked = true;
        break;
      }
    }
    EXPECT_EQ(card.machine.pc.dma.readForDevice(1, c.asked), expected) << c.what;
    const auto& channel = card.machine.pc.dma.channel(1);
    EXPECT_EQ(channel.address, address) << c.what;
    EXPECT_EQ(channel.count, count) << c.what;
    EXPECT_EQ(channel.masked, masked) << c.what;
  }
}

}  // namespace
