// The modelled PC on its own: heap, port bus, VGA, keyboard, files, command line, text rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "host/recording/recording_host.h"
#include "platform/pc.h"
#include "platform/program_exit.h"
#include "platform/services.h"
#include "support/exit_code.h"
#include "support/scratch_folder.h"

namespace {

using platform::FarPtr;
using platform::Memory;
using testing_support::TestMachine;

// Exercises the modelled machine from two sides: some tests build one part by itself, such as a
// heap or a keyboard, and others build a whole TestMachine and call free functions of `platform`.
// Those that touch the hardware take no machine argument; they act on the current machine, which
// is the TestMachine built last unless a MachineScope brings another back. Effects are then read
// from the machine's parts or from the console text its host kept. Where the program would end,
// exitCodeOf turns that end into a number to compare.
TEST(Heap, LargestFreeBlockIsExactAndReleaseMergesNeighbours) {
  platform::Heap heap(100000);
  EXPECT_EQ(heap.largestFree(), 100000);
  auto a = heap.take(1000);
  auto b = heap.take(65535);
  auto c = heap.take(100);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(heap.largestFree(), 100000 - 1000 - 65535 - 100);
  EXPECT_FALSE(heap.take(65536));
  EXPECT_FALSE(heap.take(0));
  // Releasing `a` leaves a hole of 1,000 bytes at the front, while `c` joins the 33,365 free bytes
  // behind it, so the largest block becomes 33,465 and not 34,465.
  heap.release(*a, 1000);
  heap.release(*c, 100);
  EXPECT_EQ(heap.largestFree(), 100000 - 1000 - 65535);
  // `b` lay between the two free stretches, so its release has to join on both sides to give
  // 100,000 again.
  heap.release(*b, 65535);
  EXPECT_EQ(heap.largestFree(), 100000);
  EXPECT_THROW(heap.release(*b, 65535), std::logic_error);
}

TEST(Heap, BlocksAreRealModeAddressesInConventionalMemory) {
  platform::Heap heap;
  auto a = heap.take(17);
  auto b = heap.take(1);
  ASSERT_TRUE(a && b);
  // Blocks are packed to the byte: 17 bytes are not rounded up to a 16-byte paragraph. The pointer
  // is normalised, with an offset below 16 and the rest in the segment.
  EXPECT_EQ(a->linear(), platform::Heap::kStart);
  EXPECT_EQ(b->linear(), platform::Heap::kStart + 17);
  EXPECT_LT(a->offset, 16);
  EXPECT_TRUE(heap.holds(a->linear(), 17));
  // The 18th byte is allocated, but to `b`; a range counts as held only when a single block covers
  // it.
  EXPECT_FALSE(heap.holds(a->linear(), 18));
}

TEST(Services, AccessOutsideEveryBlockIsAFault) {
  TestMachine machine;
  const FarPtr block = platform::getMem(10);
  platform::writeByte(block, 9, 1);
  EXPECT_THROW(platform::writeByte(block, 10, 1), platform::MemoryFault);
  EXPECT_THROW(platform::readByte(FarPtr{0x0000, 0x0400}, 0), platform::MemoryFault);
  EXPECT_NO_THROW(platform::writeByte(FarPtr{platform::kVideoSegment, 0}, 63999, 1));
  platform::freeMem(block, 10);
  EXPECT_THROW(platform::readByte(block, 0), platform::MemoryFault);
}

// A span is checked once as a whole, as readByte checks one byte: it fails when any of its bytes
// would.
TEST(Services, AMemorySpanIsAFaultUnlessAllOfItIsInOneBlockOrInScreenMemory) {
  TestMachine machine;
  const FarPtr block = platform::getMem(100);
  const FarPtr next = platform::getMem(100);
  EXPECT_EQ(platform::memoryBytes(block, 100).size(), 100U);
  EXPECT_EQ(platform::memoryBytes(block.plus(99), 1).size(), 1U);
  EXPECT_THROW(platform::memoryBytes(block, 101), platform::MemoryFault);  // runs into the next block
  EXPECT_THROW(platform::memoryBytes(next.plus(1), 100), platform::MemoryFault);
  // The whole 64 KB segment is open, not just the 64,000 visible bytes; the same length from
  // offset 1 would pass its end.
  EXPECT_EQ(platform::memoryBytes(FarPtr{platform::kVideoSegment, 0}, 0x10000).size(), 0x10000U);
  EXPECT_THROW(platform::memoryBytes(FarPtr{platform::kVideoSegment, 1}, 0x10000), platform::MemoryFault);
  EXPECT_NO_THROW(platform::memoryBytes(FarPtr{platform::kTextSegment, 0}, 4000));
  EXPECT_THROW(platform::memoryBytes(FarPtr{platform::kTextSegment, 0}, 4001), platform::MemoryFault);
  // The span is a view of the machine's memory, not a copy, so readByte must see this store.
  platform::memoryBytes(block, 100)[42] = 7;
  EXPECT_EQ(platform::readByte(block, 42), 7);
  platform::freeMem(block, 100);
  EXPECT_THROW(platform::memoryBytes(block, 1), platform::MemoryFault);
  EXPECT_NO_THROW(platform::memoryBytes(block, 0));  // no byte, nothing to check
}

// Machines one after another on a thread reuse one megabyte: each must still start with every
// byte 0, however the one before wrote to it.
TEST(Memory, EveryMachineStartsWithAllMemoryZero) {
  {
    TestMachine first;
    first.pc.memory.write(0x00000, 1);
    first.pc.memory.write(Memory::kSize - 1, 2);
    auto span = first.pc.memory.bytes(0x1FFF0, 0x20);  // across two pieces
    std::fill(span.begin(), span.end(), 3);
    platform::setVideoMode(0x13);
    platform::writeByte(FarPtr{platform::kVideoSegment, 0}, 100, 4);
  }
  TestMachine second;
  const auto all = std::as_const(second.pc.memory).bytes(0, Memory::kSize);
  const auto nonZero = std::find_if(all.begin(), all.end(), [](std::uint8_t byte) { return byte != 0; });
  // The text screen is the one part a new machine fills: blank cells of its mode.
  for (auto at = nonZero; at != all.end();
       at = std::find_if(at + 1, all.end(), [](std::uint8_t byte) { return byte != 0; })) {
    // Each non-zero byte is visited, and the first one outside the text screen ends the test with
    // its address and value.
    const auto linear = static_cast<std::uint32_t>(at - all.begin());
    ASSERT_TRUE(linear >= Memory::kTextBase && linear < Memory::kTextBase + Memory::kTextBytes)
        << "byte " << linear << " of a new machine is " << int{*at};
  }
}

TEST(Services, HeapThatCannotGiveABlockIsRunTimeError203) {
  TestMachine machine(platform::PcConfig{.heapBytes = 1000});
  EXPECT_EQ(testing_support::exitCodeOf([] { platform::getMem(1001); }), 203);
  EXPECT_EQ(machine.host.console, "Runtime error 203 at 0000:0000.\n");
}

TEST(PortBus, WordWriteReachesIndexAndDataPortAndIsRecordedOnce) {
  TestMachine machine;
  machine.pc.ports.startRecording();
  // The low byte 0x0A goes to port 0x3D4 and selects the register; the high byte 0x20 goes to
  // 0x3D5 and becomes its value. The log must still show one word write.
  platform::portOutWord(0x3D4, 0x200A);
  EXPECT_EQ(machine.pc.vga.crtcRegister(0x0A), 0x20);
  const std::vector<platform::PortAccess> expected{{platform::PortAccess::Kind::outWord, 0x3D4, 0x200A}};
  EXPECT_EQ(machine.pc.ports.recordedWrites(), expected);
  EXPECT_EQ(platform::portIn(0x2FF), 0xFF);  // nothing answers there
}

TEST(Vga, DacMovesToTheNextColourAfterEveryThirdDataWrite) {
  TestMachine machine;
  // Port 0x3C8 sets the colour to write and 0x3C9 takes red, green and blue in turn. Seven values
  // from 254 fill two colours and leave the 7 as the red of colour 0.
  platform::portOut(0x3C8, 254);
  for (std::uint8_t v : {1, 2, 3, 4, 5, 6, 7}) platform::portOut(0x3C9, v);
  const auto& dac = machine.pc.vga.dac();
  EXPECT_EQ(dac[254 * 3 + 0], 1);
  EXPECT_EQ(dac[254 * 3 + 2], 3);
  EXPECT_EQ(dac[255 * 3 + 0], 4);
  EXPECT_EQ(dac[255 * 3 + 2], 6);
  EXPECT_EQ(dac[0], 7);  // past colour 255 the index wraps to colour 0
}

// A string of writes to a port (the palette as the loader sends it) does what one write at a time
// does, to the DAC and to any other device, and is recorded write by write.
TEST(Vga, AStringOfWritesIsTheSameAsOneWriteAtATime) {
  std::vector<std::uint8_t> values;
  // For the DAC, 40 values make 13 whole colours, 250 to 255 and 0 to 6, and one red for colour 7.
  // The 9 written afterwards must land in that colour's green, so the position within a colour has
  // to carry over too.
  for (int i = 0; i < 40; ++i) values.push_back(static_cast<std::uint8_t>(i * 37 + 200));  // some above 63
  for (const std::uint16_t port : {std::uint16_t{0x3C9}, std::uint16_t{0x3D5}}) {
    TestMachine single;
    single.pc.ports.startRecording();
    platform::portOut(0x3C8, 250);  // the string runs past colour 255
    platform::portOut(0x3D4, 0x0A);
    for (const std::uint8_t v : values) platform::portOut(port, v);
    TestMachine string;
    string.pc.ports.startRecording();
    platform::portOut(0x3C8, 250);
    platform::portOut(0x3D4, 0x0A);
    platform::portOutBytes(port, values);
    platform::portOut(0x3C9, 9);  // the DAC goes on from where the string left it
    {
      // `string` was built later and is the current machine, so without this scope the second 9
      // would not reach `single`.
      platform::MachineScope back(single.pc);
      platform::portOut(0x3C9, 9);
    }
    EXPECT_EQ(string.pc.vga.dac(), single.pc.vga.dac()) << port;
    EXPECT_EQ(string.pc.vga.crtcRegister(0x0A), single.pc.vga.crtcRegister(0x0A)) << port;
    EXPECT_EQ(string.pc.ports.recorded(), single.pc.ports.recorded()) << port;
  }
}

TEST(Vga, ModeSetClearsTheScreenOfTheNewMode) {
  TestMachine machine;
  platform::writeByte(FarPtr{platform::kVideoSegment, 0}, 100, 9);
  platform::setVideoMode(0x13);
  EXPECT_EQ(machine.pc.memory.frameBuffer()[100], 0);
  EXPECT_TRUE(machine.pc.vga.graphics());
  platform::writeByte(FarPtr{platform::kTextSegment, 0}, 0, 'X');
  platform::setVideoMode(3);
  // A text cell is a character byte followed by an attribute byte, so a cleared screen holds a
  // space and 0x07, not zeroes.
  EXPECT_EQ(machine.pc.memory.textScreen()[0], ' ');
  EXPECT_EQ(machine.pc.memory.textScreen()[1], 0x07);
}

TEST(Keyboard, ExtendedKeyGivesZeroThenScanAndTheTestTakesNothing) {
  platform::Keyboard keyboard;
  EXPECT_FALSE(keyboard.keyWaiting());
  keyboard.type({0, 72});
  EXPECT_TRUE(keyboard.keyWaiting());
  EXPECT_TRUE(keyboard.keyWaiting());
  // The leading 0 tells the program that a scan code follows; 72 is the up arrow. The key counts
  // as waiting until both bytes have been read.
  EXPECT_EQ(keyboard.readByte(), 0);
  EXPECT_TRUE(keyboard.keyWaiting());  // the scan code still waits
  EXPECT_EQ(keyboard.readByte(), 72);
  EXPECT_FALSE(keyboard.keyWaiting());
}

TEST(Keyboard, TypeAheadHoldsFifteenKeys) {
  platform::Keyboard keyboard;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keyboard.type({static_cast<std::uint8_t>('a' + i), 0}));
  EXPECT_FALSE(keyboard.type({'z', 0}));
  EXPECT_EQ(keyboard.buffered(), 15u);
  EXPECT_EQ(keyboard.readByte(), 'a');
}

TEST(Keyboard, CtrlBreakAtTheNextKeyReadWritesCaretCAndExits255) {
  TestMachine machine;
  machine.pc.keyboard.type({'a', 0});
  machine.pc.keyboard.pressBreak();
  // A pending break does not act on the test for a key, only on the read, where it goes before the
  // 'a' typed first.
  EXPECT_TRUE(platform::keyPressed());
  EXPECT_EQ(testing_support::exitCodeOf([] { platform::readKey(); }), 255);
  EXPECT_EQ(machine.host.console, "^C\n");
}

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root / "Data");
    std::ofstream(root / "Data" / "Vx1Lorva.txt") << "hello";
    // A real file outside the root: were it missing, the escape tests would pass for the wrong
    // reason.
    std::filesystem::create_directories(root.parent_path() / "vxl-outside");
    std::ofstream(root.parent_path() / "vxl-outside" / "secret.txt") << "no";
  }
  // The files' root, beside a folder outside it that no name may reach.
  testing_support::ScratchFolder scratch{"files"};
  // Declared after `scratch`, because members are initialised in that order and this path is built
  // from it.
  std::filesystem::path root = scratch / "root";
};

TEST_F(DosFilesTest, NamesMatchWithoutRegardToCaseComponentByComponent) {
  platform::DosFiles files(root);
  int handle = -1;
  ASSERT_EQ(files.open("DATA\\VX1LORVA.TXT", handle), 0);
  std::int32_t size = 0;
  EXPECT_EQ(files.size(handle, size), 0);
  EXPECT_EQ(size, 5);
  std::array<std::uint8_t, 8> buffer{};
  std::uint16_t count = 0;
  EXPECT_EQ(files.seek(handle, 1), 0);
  // Eight bytes are asked for, but four remain after the seek to 1. A short read is a success with
  // a smaller count, not an error.
  EXPECT_EQ(files.read(handle, buffer, count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(buffer[0], 'e');
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(files.openFiles(), 0u);
}

TEST_F(DosFilesTest, MissingFileFolderAndEscapesAreRefused) {
  platform::DosFiles files(root);
  int handle = -1;
  EXPECT_EQ(files.open("DATA\\NONE.TXT", handle), platform::dos_status::kFileNotFound);
  EXPECT_EQ(files.open("NODIR\\VX1LORVA.TXT", handle), platform::dos_status::kPathNotFound);
  EXPECT_EQ(files.open("DATA", handle), platform::dos_status::kAccessDenied);
  // For escapes any refusal will do. The drive letter case names a file that exists under the root
  // and is refused all the same.
  EXPECT_NE(files.open("..\\vxl-outside\\secret.txt", handle), 0);
  EXPECT_NE(files.open((root.parent_path() / "vxl-outside" / "secret.txt").string(), handle), 0);
  EXPECT_NE(files.open("C:\\DATA\\VX1LORVA.TXT", handle), 0);
  EXPECT_EQ(files.openFiles(), 0u);
}

// A name spelled as the files are is opened at once; what it finds there is judged as a name
// looked up without regard to case would be: only a regular file opens, a pipe is refused without
// waiting for a writer, and the limit of open files holds.
TEST_F(DosFilesTest, ANameSpelledAsTheFilesAreOpensOnlyARegularFileWithinTheLimit) {
  ASSERT_EQ(mkfifo((root / "Data" / "PIPE").c_str(), 0600), 0);
  platform::DosFiles files(root);
  int handle = -1;
  ASSERT_EQ(files.open("Data\\Vx1Lorva.txt", handle), 0);
  std::int32_t size = 0;
  EXPECT_EQ(files.size(handle, size), 0);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(files.open("Data\\PIPE", handle), platform::dos_status::kAccessDenied);
  EXPECT_EQ(files.open("Data", handle), platform::dos_status::kAccessDenied);
  std::vector<int> handles;
  // The two spellings take turns, so that both ways of finding a file draw on one limit. No handle
  // is open at the start and the first refusal ends the loop, so `handles` counts the whole limit.
  for (int opened = 0; files.open(opened % 2 == 0 ? "Data\\Vx1Lorva.txt" : "DATA\\VX1LORVA.TXT", handle) == 0;) {
    handles.push_back(handle);
    ++opened;
  }
  EXPECT_EQ(handles.size(), 15u);
  EXPECT_EQ(files.open("Data\\Vx1Lorva.txt", handle), platform::dos_status::kTooManyOpenFiles);
  EXPECT_EQ(files.open("DATA\\VX1LORVA.TXT", handle), platform::dos_status::kTooManyOpenFiles);
  for (const int open : handles) EXPECT_EQ(files.close(open), 0);
}

// A small file opened again is read from memory while it is the same file; a file written anew
// in between (same name, same size), replaced or removed is seen as it is now.
TEST_F(DosFilesTest, AFileOpenedAgainIsReadAsItIsNow) {
  platform::DosFiles files(root);
  const auto readAll = [&](const char* name) {
    int handle = -1;
    std::string text;
    if (files.open(name, handle) != 0) return std::string("(not opened)");
    std::array<std::uint8_t, 16> buffer{};
    std::uint16_t count = 0;
    EXPECT_EQ(files.seek(handle, 1), 0);
    EXPECT_EQ(files.read(handle, buffer, count), 0);
    text.assign(buffer.begin(), buffer.begin() + count);
    EXPECT_EQ(files.read(handle, buffer, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(files.close(handle), 0);
    return text;
  };
  const auto file = root / "Data" / "Vx1Lorva.txt";
  EXPECT_EQ(readAll("Data\\Vx1Lorva.txt"), "ello");
  EXPECT_EQ(readAll("Data\\Vx1Lorva.txt"), "ello");
  std::ofstream(file) << "HELLO";
  EXPECT_EQ(readAll("Data\\Vx1Lorva.txt"), "ELLO");
  std::filesystem::remove(file);
  std::ofstream(root / "Data" / "other") << "xyzzy";
  std::filesystem::rename(root / "Data" / "other", file);
  EXPECT_EQ(readAll("Data\\Vx1Lorva.txt"), "yzzy");
  std::filesystem::remove(file);
  EXPECT_EQ(readAll("Data\\Vx1Lorva.txt"), "(not opened)");
  EXPECT_EQ(files.openFiles(), 0u);
}

TEST(CommandLine, ParametersAreSeparatedByBytesUpTo0x20) {
  platform::CommandLine line({"/P", " 3\t", "", "-nosound"});
  // Blanks and control bytes are cut away, so " 3\t" gives "3" and the empty argument gives no
  // parameter. Numbering starts at 1; 0 and numbers past the count give an empty string.
  EXPECT_EQ(line.count(), 3);
  EXPECT_EQ(line.parameter(1), "/P");
  EXPECT_EQ(line.parameter(2), "3");
  EXPECT_EQ(line.parameter(3), "-nosound");
  EXPECT_EQ(line.parameter(4), "");
  EXPECT_EQ(line.parameter(0), "");
}

TEST(TextRules, TextToNumberTakesOnlyASignAndDigits) {
  // A text that breaks the form gives 0 rather than the digits read so far, as "5x" shows, and so
  // does a value outside 32 bits. A caller can therefore not tell a refused text from a zero.
  const std::vector<std::pair<std::string, std::int32_t>> cases{{"7", 7},
                                                                {"+7", 7},
                                                                {"-3", -3},
                                                                {"10", 10},
                                                                {"", 0},
                                                                {"x", 0},
                                                                {"5x", 0},
                                                                {" 5", 0},
                                                                {"-", 0},
                                                                {"99999999999", 0},
                                                                {"2147483647", 2147483647},
                                                                {"-2147483648", -2147483647 - 1}};
  for (const auto& [text, number] : cases) EXPECT_EQ(platform::textToNumber(text), number) << text;
}

TEST(TextRules, UpperCaseChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(platform::upperCase("abz AZ 09 \x9c\xe6!"), "ABZ AZ 09 \x9c\xe6!");
}

}  // namespace
