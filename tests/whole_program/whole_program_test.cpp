// The real binary, run headless as a user would.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

std::filesystem::path emptyFolder() { return testing_support::scratchFolder("empty"); }

TEST(WholeProgram, UnknownHostOptionIsAUsageError) {
  const auto run = testing_support::runBinary(VXL_BINARY, {"--headles"}, emptyFolder());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("unknown option \"--headles\""), std::string::npos) << run.err;
}

TEST(WholeProgram, BadKeyScriptIsAUsageError) {
  const auto run = testing_support::runBinary(VXL_BINARY, {"--headless", "--keys", "Up wiggle"}, emptyFolder());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("wiggle"), std::string::npos) << run.err;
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
