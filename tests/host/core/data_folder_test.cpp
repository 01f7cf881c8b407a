// Where the real binary finds its data pack: --data, the current folder when it holds the pack,
// else the pack beside the executable (the build tree's run/, an installed tree's share/vxlorva/).
// A file that is not found is named on stderr with the folder looked in.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/quoted.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The runs start here so that the current folder holds no pack, which leaves --data or the place
// beside the executable as the only ways to find one.
const fs::path& emptyFolder() { return testing_support::scratchFolder("data-empty"); }

// A copy of the data pack without the entries named.
fs::path packCopy(const std::string& name, const std::vector<std::string>& without = {}) {
  const fs::path folder = testing_support::scratchFolder(name);
  // Copies into the scratch folder and overwrites what is there, since without that option
  // fs::copy reports an error for a file that already exists.
  fs::copy(VXL_RUN_DIR, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Entries are removed from the copy, so VXL_RUN_DIR stays whole for the other tests. remove_all
  // does not fail on an entry that does not exist, so a misspelt name here would go unnoticed.
  for (const std::string& entry : without) fs::remove_all(folder / entry);
  return folder;
}

TEST(DataFolder, FromAnyFolderTheProgramFindsThePackBesideItself) {
  const auto run =
      testing_support::runBinary(VXL_BINARY, {"--headless", "--keys", "Down Enter Esc Esc"}, emptyFolder());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(DataFolder, AnInstalledTreeFindsItsShareFolderWhateverTheCaseOfItsNames) {
  const fs::path prefix = testing_support::scratchFolder("data-prefix");
  fs::create_directories(prefix / "bin");
  fs::copy_file(VXL_BINARY, prefix / "bin" / "vxlorva", fs::copy_options::overwrite_existing);
  fs::create_directories(prefix / "share");
  // No overwrite option here: the copy throws if the target already holds one of the files.
  fs::copy(packCopy("data-installed"), prefix / "share" / "vxlorva", fs::copy_options::recursive);
  // Both names get the opposite case to the one the program asks for, lbm\FONT.LBM. The folder
  // goes first, so the next line must already use its new name.
  fs::rename(prefix / "share" / "vxlorva" / "lbm", prefix / "share" / "vxlorva" / "LBM");
  fs::rename(prefix / "share" / "vxlorva" / "LBM" / "FONT.LBM", prefix / "share" / "vxlorva" / "LBM" / "font.lbm");
  const auto run =
      testing_support::runBinary((prefix / "bin" / "vxlorva").string(), {"--headless", "--keys", "Esc"}, emptyFolder());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

TEST(DataFolder, AFolderWithoutThePackEndsWithTheProgramsMessageAndWhereItLooked) {
  // The folder exists, so --data itself is accepted and the run fails later with exit code 1, not
  // the 2 of a refused option.
  const auto run =
      testing_support::runBinary(VXL_BINARY, {"--headless", "--data", emptyFolder().string(), "--keys", "Esc"}, "/");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Blast, file not found!\n");
  EXPECT_EQ(run.err, "vxlorva: lbm\\FONT.LBM was not found in " + formats::quoted(emptyFolder().string()) +
                         " (--data DIR names the data pack's folder)\n");
}

TEST(DataFolder, AMissingClipIsNamedOnStderr) {
  const fs::path pack = packCopy("data-no-clips", {"WAVS"});
  const auto run = testing_support::runBinary(VXL_BINARY, {"--headless", "--data", pack.string(), "--keys", "Down Esc"},
                                              emptyFolder());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Hell, wav file not found!\n");
  const std::string tail =
      " was not found in " + formats::quoted(pack.string()) + " (--data DIR names the data pack's folder)\n";
  // rfind with position 0 matches at the start only. Which clip is named stays open.
  EXPECT_EQ(run.err.rfind("vxlorva: WAVS\\", 0), 0U) << run.err;
  // Stops the test before the subtraction below can wrap round and make substr throw.
  ASSERT_GE(run.err.size(), tail.size());
  EXPECT_EQ(run.err.substr(run.err.size() - tail.size()), tail) << run.err;
}

TEST(DataFolder, DataMustNameAFolder) {
  const auto run = testing_support::runBinary(VXL_BINARY, {"--headless", "--data", "/no/such/folder"}, emptyFolder());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--data wants a folder"), std::string::npos) << run.err;
}

}  // namespace
