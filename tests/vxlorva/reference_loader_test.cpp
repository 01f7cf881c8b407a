// Loading a volume: the reference buffer, the line table, the entry count and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/recording/recording_host.h"
#include "platform/program_exit.h"
#include "platform/services.h"
#include "support/exit_code.h"
#include "support/scratch_folder.h"
#include "vxlorva/vxlorva.h"

namespace {

using testing_support::TestMachine;

// The folder of a volume file, DATA\VOL.TXT.
struct VolumeFolder : testing_support::ScratchFolder {
  VolumeFolder() : ScratchFolder("volume", {"DATA"}) {}
  void write(const std::string& bytes) const { ScratchFolder::write("DATA/VOL.TXT", bytes); }
};

struct LoadResult {
  std::optional<int> exitCode;  // nothing: Init returned
  std::string console;
};

// Runs Init on `bytes` on a fresh machine whose heap is `heapBytes` large.
LoadResult load(const VolumeFolder& folder, const std::string& bytes,
                std::uint32_t heapBytes = platform::Heap::kDefaultBytes, TestMachine** keep = nullptr) {
  folder.write(bytes);
  // The machine is static because the caller goes on using it after load returns, both through
  // `keep` and through vxlorva functions that take no machine argument. A kept pointer is good
  // until the next call of load.
  static std::unique_ptr<TestMachine> machine;
  // Destroys the previous machine first. Assignment alone would build the new machine while the
  // old one still existed and then destroy the old one last.
  machine.reset();
  machine =
      std::make_unique<TestMachine>(platform::PcConfig{.currentDirectory = folder.path(), .heapBytes = heapBytes});
  vxlorva::resetProgram();
  LoadResult result;
  result.exitCode = testing_support::exitCodeOf([] { vxlorva::Init("data\\vol.txt"); });
  result.console = machine->host.console;
  if (keep) *keep = machine.get();
  return result;
}

// Four bytes a line put the line starts at 0, 4 and 8. A further table slot holds 12, the end of
// the last line, which is also the file size.
TEST(Init, ThreeEntryLinesOfFourBytes) {
  VolumeFolder folder;
  TestMachine* machine = nullptr;
  ASSERT_EQ(load(folder, "@a\r\n@b\r\n@c\r\n", platform::Heap::kDefaultBytes, &machine).exitCode, std::nullopt);
  EXPECT_EQ(vxlorva::maxln, 3);
  EXPECT_EQ(vxlorva::storelse, 12);
  EXPECT_EQ(std::vector<std::uint16_t>(vxlorva::ltab.begin(), vxlorva::ltab.begin() + 4),
            (std::vector<std::uint16_t>{0, 4, 8, 12}));
  // One less than the number of entry lines: the last one closes the list and is not counted.
  EXPECT_EQ(vxlorva::subjects, 2);
  EXPECT_EQ(vxlorva::referenceByte(4), '@');
  EXPECT_EQ(machine->pc.files.openFiles(), 0u);
  // The block taken is exactly the file's 12 bytes, with nothing added for a terminator or for
  // rounding.
  EXPECT_EQ(machine->pc.heap.largestFree(), static_cast<std::int32_t>(platform::Heap::kDefaultBytes) - 12);
  vxlorva::releaseReference();
  EXPECT_EQ(machine->pc.heap.largestFree(), static_cast<std::int32_t>(platform::Heap::kDefaultBytes));
}

struct CountCase {
  std::string name;
  std::string bytes;
  std::uint16_t maxln;
  std::uint16_t subjects;
};

// maxln counts line feeds, and subjects counts the lines starting with a marker, minus one. In the
// case with markers inside lines, five line feeds give 5, while just the lines starting with @,
// 0x9C and ^ count, so 3 - 1 = 2.
TEST(Init, LinesAndEntries) {
  const std::string heading = "\x9c";
  const std::vector<CountCase> cases{
      {"bytes after the last line feed are no line", "@a\r\n@b\r\n@c\r\n@d", 3, 2},
      {"empty lines are no entries", "@a\r\n\r\n@b\r\n\r\n@c\r\n", 5, 2},
      {"an entry line may have an empty name", "@\r\n@\r\n@\r\n", 3, 2},
      {"markers count only as the first byte", "@a\r\nx@\r\n x^\r\n" + heading + "h\r\n^b\r\n", 5, 2},
      {"every kind of marker counts", heading + "h\r\n^hidden\r\n@c\r\n", 3, 2},
  };
  VolumeFolder folder;
  for (const CountCase& c : cases) {
    ASSERT_EQ(load(folder, c.bytes).exitCode, std::nullopt) << c.name;
    EXPECT_EQ(vxlorva::maxln, c.maxln) << c.name;
    EXPECT_EQ(vxlorva::subjects, c.subjects) << c.name;
  }
}

// The upper limit of the line table: 2000 lines need slots 0 to 2000, since the end of the last
// line is stored too. The refusal at 2001 line feeds is tested below.
TEST(Init, ExactlyTwoThousandLineFeedsFillTheWholeTable) {
  std::string bytes = "@a\r\n@b\r\n@c\r\n";
  // Adds 1997 empty lines to the three entry lines. The file is then 12 + 1997 * 2 = 4006 bytes
  // long, so the last line starts at 4004.
  for (int i = 3; i < 2000; ++i) bytes += "\r\n";
  VolumeFolder folder;
  ASSERT_EQ(load(folder, bytes).exitCode, std::nullopt);
  EXPECT_EQ(vxlorva::maxln, 2000);
  EXPECT_EQ(vxlorva::ltab[2000], bytes.size());
  EXPECT_EQ(vxlorva::ltab[1999], bytes.size() - 2);
}

struct RefusalCase {
  std::string name;
  std::string bytes;
  std::uint32_t heapBytes;
  std::string message;
};

// Each case must end with exit code 1 and exactly one message. The cases also fix the order of the
// checks: a file of 65,536 bytes on a heap of 100 bytes is reported as too large, not as a lack of
// memory.
TEST(Init, Refusals) {
  const std::string three = "@a\r\n@b\r\n@c\r\n";
  std::string tooManyLines = three;
  // Runs from 3 to 2000, which adds 1998 line feeds to the three already there: 2001, one more
  // than the table takes.
  for (int i = 3; i < 2001; ++i) tooManyLines += "\r\n";
  const std::uint32_t heap = platform::Heap::kDefaultBytes;
  const std::vector<RefusalCase> cases{
      {"largest free block one byte short", three, 11, "Not enough memory!"},
      {"65,536 bytes", three + std::string(65536 - 12, 'x'), heap, "Lorva file too large!"},
      {"size is looked at before memory", three + std::string(65536 - 12, 'x'), 100, "Lorva file too large!"},
      {"2001 line feeds", tooManyLines, heap, "Lorva file too large!"},
      {"two entry lines", "@a\r\n@b\r\n", heap, "Lorva file has too few entries!"},
      {"no line feed at all", "@a@b@c", heap, "Lorva file has too few entries!"},
      {"an empty file", "", heap, "Lorva file has too few entries!"},
  };
  VolumeFolder folder;
  for (const RefusalCase& c : cases) {
    TestMachine* machine = nullptr;
    const LoadResult result = load(folder, c.bytes, c.heapBytes, &machine);
    EXPECT_EQ(result.exitCode, 1) << c.name;
    EXPECT_EQ(result.console, c.message + "\n") << c.name;
    EXPECT_EQ(machine->pc.files.openFiles(), 0u) << c.name;
    // The whole heap is one free block again, also for refusals that depend on the file's
    // contents, so Init has to give its buffer back before it ends the program.
    EXPECT_EQ(machine->pc.heap.largestFree(), static_cast<std::int32_t>(c.heapBytes)) << c.name;
  }
}

// The counterpart of the refusal at 11 bytes: the file has 12 bytes and a free block of 12 is
// accepted, so the comparison must not demand a spare byte.
TEST(Init, LargestFreeBlockExactlyAsLargeAsTheFileIsEnough) {
  VolumeFolder folder;
  EXPECT_EQ(load(folder, "@a\r\n@b\r\n@c\r\n", 12).exitCode, std::nullopt);
  EXPECT_EQ(vxlorva::subjects, 2);
}

TEST(Init, TheLargestVolumeFitsItsBlock) {
  std::string bytes = "@a\r\n@b\r\n@c\r\n";
  // Fills up to 65,535 bytes, one below the refused size. The filler has no line feed, so the line
  // count stays at 3.
  bytes += std::string(65535 - bytes.size(), 'x');
  VolumeFolder folder;
  ASSERT_EQ(load(folder, bytes).exitCode, std::nullopt);
  EXPECT_EQ(vxlorva::storelse, 65535);
  EXPECT_EQ(vxlorva::maxln, 3);
  EXPECT_EQ(vxlorva::lineText(3, 0, 255).size(), 0u);  // no line 3: its bytes are never read as text
}

TEST(Init, MissingFile) {
  VolumeFolder folder;
  // Built here and not through load, which would write a volume file first.
  TestMachine machine(platform::PcConfig{.currentDirectory = folder.path()});
  vxlorva::resetProgram();
  EXPECT_EQ(testing_support::exitCodeOf([] { vxlorva::Init("DATA\\NONE.TXT"); }), 1);
  EXPECT_EQ(machine.host.console, "Bloody, lorva file not found!\n");
}

// The file has 16 bytes but the read delivers 13, up to and including the @ of the fourth line.
// That @ has no line feed after it, so it adds neither a line nor an entry.
TEST(Init, AShortReadShowsOnlyTheBytesThatCame) {
  VolumeFolder folder;
  folder.write("@a\r\n@b\r\n@c\r\n@d\r\n");
  TestMachine machine(platform::PcConfig{.currentDirectory = folder.path()});
  machine.pc.files.plantFault(platform::FileFault{.name = "DATA\\VOL.TXT", .readLimit = 13});
  vxlorva::resetProgram();
  vxlorva::Init("DATA\\VOL.TXT");
  EXPECT_EQ(vxlorva::maxln, 3);
  EXPECT_EQ(vxlorva::subjects, 2);
  // In the file this offset holds the 'd' of the fourth line. It must read as 0, not as whatever
  // the heap block held before.
  EXPECT_EQ(vxlorva::referenceByte(13), 0);
}

TEST(LineText, EndsAtTheFirstCarriageReturnOrLineFeed) {
  VolumeFolder folder;
  ASSERT_EQ(load(folder, "@first\nnext\r\n@second\r\n@third\r\n").exitCode, std::nullopt);
  EXPECT_EQ(vxlorva::lineText(0, 1, 75), "first");
  EXPECT_EQ(vxlorva::lineText(1, 0, 75), "next");
  // The second argument skips bytes at the start of the line, here the marker, and the third
  // limits the length: "second" is cut to three characters.
  EXPECT_EQ(vxlorva::lineText(2, 1, 3), "sec");
}

}  // namespace
