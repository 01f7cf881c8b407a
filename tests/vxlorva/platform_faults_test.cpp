// Faults of the machine under every reader of outside bytes: an open refused by permission, a
// short read, a failed close, a size that changes between the size and the read. Each ends the
// way the program promises (a fatal error report, a run-time error report with its code) or is
// taken in its stride, and never shows bytes that were not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "host/recording/recording_host.h"
#include "lbm/lbm.h"
#include "platform/program_exit.h"
#include "platform/services.h"
#include "shared/pbm/pbm_writer.h"
#include "support/exit_code.h"
#include "support/scratch_folder.h"
#include "vxlorva/vxlorva.h"
#include "wav/wav.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The reader's folders, for the files each case plants.
struct Folder : testing_support::ScratchFolder {
  Folder() : ScratchFolder("faults", {"DATA", "lbm", "WAVS"}) {}
};

Bytes volumeBytes() {
  const std::string text = "@one\r\nbody\r\n@two\r\n@three\r\n@end\r\n";
  return Bytes(text.begin(), text.end());
}

Bytes pictureBytes() {
  pbm::Picture picture;
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 320; ++column) picture.at(column, row) = static_cast<std::uint8_t>(row);
  }
  return pbm::writePbm(picture);
}

Bytes clipBytes() {
  Bytes bytes(44, 0);
  for (int i = 0; i < 500; ++i) bytes.push_back(static_cast<std::uint8_t>(128 + (i % 20)));
  return bytes;
}

struct Reader {
  const char* what;
  const char* dosName;
  const char* path;
  Bytes bytes;
  std::function<void()> read;
  const char* notFound;
};

struct Outcome {
  std::optional<int> exitCode;  // nothing: the reader returned
  std::string console;
};

Outcome readWithFault(const Folder& folder, const Reader& reader, platform::FileFault fault,
                      testing_support::TestMachine& machine) {
  folder.write(reader.path, reader.bytes);
  fault.name = reader.dosName;
  machine.pc.files.plantFault(fault);
  Outcome outcome;
  outcome.exitCode = testing_support::exitCodeOf(reader.read);
  outcome.console = machine.host.console;
  return outcome;
}

std::vector<Reader> readers() {
  return {
      {"volume", "DATA\\V.TXT", "DATA/V.TXT", volumeBytes(), [] { vxlorva::Init("DATA\\V.TXT"); },
       "Bloody, lorva file not found!\n"},
      {"picture", "lbm\\P.LBM", "lbm/P.LBM", pictureBytes(),
       [] {
         lbm::Setmode(lbm::kGraphicsMode);
         lbm::loadlbm("lbm\\P.LBM", 0);
       },
       "Blast, file not found!\n"},
      {"clip", "WAVS\\C.WAV", "WAVS/C.WAV", clipBytes(),
       [] {
         wav::startUp();
         wav::Playwav("WAVS\\C.WAV");
       },
       "Hell, wav file not found!\n"},
  };
}

testing_support::TestMachine& freshMachine(const Folder& folder, std::unique_ptr<testing_support::TestMachine>& slot) {
  slot.reset();
  slot = std::make_unique<testing_support::TestMachine>(platform::PcConfig{.currentDirectory = folder.path()});
  vxlorva::resetProgram();
  return *slot;
}

TEST(PlatformFaults, AnOpenRefusedByPermissionIsTheReadersFatalErrorReport) {
  Folder folder;
  std::unique_ptr<testing_support::TestMachine> machine;
  for (const Reader& reader : readers()) {
    auto& m = freshMachine(folder, machine);
    const Outcome outcome = readWithFault(folder, reader, {.openStatus = 5}, m);
    EXPECT_EQ(outcome.exitCode, 1) << reader.what;
    EXPECT_EQ(outcome.console, reader.notFound) << reader.what;
  }
}

TEST(PlatformFaults, PicturesEndWithTheRunTimeErrorReportVolumesAndClipsGoOn) {
  struct Case {
    const char* what;
    platform::FileFault fault;
    std::optional<int> volume, picture, clip;
  };
  const std::int32_t pictureSize = static_cast<std::int32_t>(pictureBytes().size());
  const std::vector<Case> cases{
      {"short read", {.readLimit = 26}, std::nullopt, 100, std::nullopt},
      {"failed close", {.closeStatus = 6}, std::nullopt, 6, std::nullopt},
      {"size grows before the read", {.sizeShown = pictureSize + 50}, std::nullopt, 100, std::nullopt},
  };
  Folder folder;
  std::unique_ptr<testing_support::TestMachine> machine;
  for (const Case& c : cases) {
    const std::vector<Reader> all = readers();
    const std::optional<int> expected[] = {c.volume, c.picture, c.clip};
    for (std::size_t i = 0; i < all.size(); ++i) {
      auto& m = freshMachine(folder, machine);
      const Outcome outcome = readWithFault(folder, all[i], c.fault, m);
      EXPECT_EQ(outcome.exitCode, expected[i]) << c.what << ", " << all[i].what << ": " << outcome.console;
      if (outcome.exitCode && *outcome.exitCode != 1) {
        char report[40];
        std::snprintf(report, sizeof report, "Runtime error %03d at 0000:0000.\n", *outcome.exitCode);
        EXPECT_EQ(outcome.console, report) << c.what << ", " << all[i].what;
      }
      // A program that ends leaves its files to the machine to close, as DOS does at exit.
      if (!outcome.exitCode) {
        EXPECT_EQ(m.pc.files.openFiles(), 0u) << c.what << ", " << all[i].what;
      }
    }
  }
}

TEST(PlatformFaults, AVolumeReadShortNeverShowsBytesThatWereNotRead) {
  Folder folder;
  std::unique_ptr<testing_support::TestMachine> machine;
  const Reader volume = readers()[0];
  // The read stops inside the body line: only "@one\r\n" and part of "body" came.
  auto& m = freshMachine(folder, machine);
  ASSERT_EQ(readWithFault(folder, volume, {.readLimit = 8}, m).exitCode, 1);
  EXPECT_EQ(m.host.console, "Lorva file has too few entries!\n");
  // A size that grows: every line that was read is there, nothing more.
  auto& grown = freshMachine(folder, machine);
  ASSERT_EQ(readWithFault(folder, volume, {.sizeShown = 100}, grown).exitCode, std::nullopt);
  EXPECT_EQ(vxlorva::storelse, 100);
  EXPECT_EQ(vxlorva::maxln, 5);
  EXPECT_EQ(vxlorva::subjects, 3);
  EXPECT_EQ(vxlorva::referenceByte(60), 0);
  vxlorva::releaseReference();
  EXPECT_EQ(grown.pc.heap.largestFree(), static_cast<std::int32_t>(platform::Heap::kDefaultBytes));
}

}  // namespace
