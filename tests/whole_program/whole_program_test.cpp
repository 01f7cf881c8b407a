// The real binary, run headless as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

// No data pack lies in the working folder, so each complaint expected below has to come without
// one.
std::filesystem::path emptyFolder() { return testing_support::scratchFolder("empty"); }

TEST(WholeProgram, UnknownHostOptionIsAUsageError) {
  const auto run = testing_support::runBinary(VXL_BINARY, {"--headles"}, emptyFolder());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("unknown option \"--headles\""), std::string::npos) << run.err;
}

TEST(WholeProgram, BadKeyScriptIsAUsageError) {
  // A token typed on the command line is a usage error (2, with the pointer to --help); the same
  // token in a --keys-file is that file's failure (1).
  const auto run = testing_support::runBinary(VXL_BINARY, {"--headless", "--keys", "Up wiggle"}, emptyFolder());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "vxlorva: key script: cannot read the token \"wiggle\"\nsee vxlorva --help\n");
  const std::filesystem::path script = std::filesystem::temp_directory_path() / "vxl-bad-key-script.txt";
  std::ofstream(script) << "Up wiggle\n";
  const auto fromFile =
      testing_support::runBinary(VXL_BINARY, {"--headless", "--keys-file", script.string()}, emptyFolder());
  std::filesystem::remove(script);
  EXPECT_EQ(fromFile.exitCode, 1);
  EXPECT_EQ(fromFile.err, "vxlorva: key script: cannot read the token \"wiggle\"\n");
}

}  // namespace

namespace {

TEST(WholeProgram, ALogThatCannotBeWrittenIsRefusedAtTheStart) {
  const auto run =
      testing_support::runBinary(VXL_BINARY, {"--headless", "--sound-log", "/no/such/folder/s.log"}, emptyFolder());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "vxlorva: cannot write the sound log \"/no/such/folder/s.log\": no such folder\n");
}

}  // namespace
