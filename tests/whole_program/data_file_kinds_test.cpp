// Every kind of data file replaced by something that is there but is not a regular file: the
// reader ends with its own "not found" message, and the host's line on stderr names the file and
// says why it could not be read. Nothing is read from a FIFO or a device, so no run waits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/quoted.h"
#include "host/headless/key_script.h"
#include "support/data_pack_names.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct DataFile {
  const char* what;
  std::vector<std::string> files;  // every file the run may open for it (a clip is picked at random)
  std::vector<std::string> arguments;
  const char* message;  // the program's own report
};

// The step clips, any of which the first step in the menu plays.
std::vector<std::string> stepClipPaths() {
  std::vector<std::string> paths;
  for (const std::string& name : testing_support::kStepClipFiles) paths.push_back("WAVS/" + name);
  return paths;
}

const std::vector<DataFile>& dataFiles() {
  static const std::vector<DataFile> files{
      {"font sheet", {"lbm/FONT.LBM"}, {"--keys", "Esc"}, "Blast, file not found!"},
      {"title picture", {"lbm/9.lbm"}, {"--keys", "Esc", "/P", "3"}, "Blast, file not found!"},
      {"volume", {"DATA/VX1LORVA.TXT"}, {"--keys", "Enter Esc Esc", "/NOSOUND"}, "Bloody, lorva file not found!"},
      {"clip", stepClipPaths(), {"--keys", "Down Esc"}, "Hell, wav file not found!"},
  };
  return files;
}

struct StandIn {
  const char* what;
  const char* reason;
  void (*make)(const fs::path& at);
};

const std::vector<StandIn>& standIns() {
  static const std::vector<StandIn> kinds{
      {"a folder", "a folder, not a regular file", [](const fs::path& at) { fs::create_directory(at); }},
      {"a FIFO", "a FIFO, not a regular file", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"a link to /dev/zero", "a device, not a regular file",
       [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
      {"a symlink loop", "a symlink loop", [](const fs::path& at) { fs::create_symlink(at.filename(), at); }},
      {"a link to nothing", "a symlink to nothing", [](const fs::path& at) { fs::create_symlink("no-such-file", at); }},
  };
  return kinds;
}

std::string dosName(const std::string& relative) {
  std::string name = relative;
  for (char& c : name) c = c == '/' ? '\\' : c;
  return name;
}

TEST(DataFileKinds, EachNonRegularFileInPlaceOfEachDataFileIsNamedWithItsReason) {
  for (const DataFile& file : dataFiles()) {
    for (const StandIn& kind : standIns()) {
      SCOPED_TRACE(std::string(kind.what) + " in place of the " + file.what);
      const testing_support::ScratchFolder pack("kinds");
      fs::copy(VXL_RUN_DIR, pack.path(), fs::copy_options::recursive);
      for (const std::string& relative : file.files) {
        fs::remove(pack / relative);
        kind.make(pack / relative);
      }
      std::vector<std::string> arguments{"--headless", "--data", pack.path().string()};
      arguments.insert(arguments.end(), file.arguments.begin(), file.arguments.end());
      const auto run = testing_support::runBinary(VXL_BINARY, arguments, pack.path(), {}, std::chrono::seconds(30));
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_EQ(run.out, std::string(file.message) + "\n");
      // The clip is one of several; any of them is named with its host path.
      bool named = false;
      for (const std::string& relative : file.files) {
        named = named || run.err == "vxlorva: " + dosName(relative) + " (" +
                                        formats::quoted((pack / relative).string()) +
                                        ") cannot be read: " + kind.reason + "\n";
      }
      EXPECT_TRUE(named) << run.err;
    }
  }
}

TEST(DataFileKinds, AFileThatMayNotBeReadSaysPermissionDenied) {
  const testing_support::ScratchFolder pack("kinds-denied");
  fs::copy(VXL_RUN_DIR, pack.path(), fs::copy_options::recursive);
  fs::permissions(pack / "DATA/VX1LORVA.TXT", fs::perms::none);
  const std::vector<std::string> arguments{"--headless", "--data",        pack.path().string(),
                                           "--keys",     "Enter Esc Esc", "/NOSOUND"};
  testing_support::BinaryRun run;
  if (::geteuid() != 0) {
    run = testing_support::runBinary(VXL_BINARY, arguments, pack.path());
  } else {
    // The super-user reads every file: the run is made as nobody, who may read the rest.
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run as another user";
    std::vector<std::string> asNobody{"--reuid=65534", "--regid=65534", "--clear-groups", VXL_BINARY};
    asNobody.insert(asNobody.end(), arguments.begin(), arguments.end());
    run = testing_support::runBinary("/usr/bin/setpriv", asNobody, pack.path());
  }
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "Bloody, lorva file not found!\n");
  EXPECT_EQ(run.err, "vxlorva: DATA\\VX1LORVA.TXT (" + formats::quoted((pack / "DATA/VX1LORVA.TXT").string()) +
                         ") cannot be read: permission denied\n");
}

// A data file that is there and regular but empty, or too large for a volume: the program's
// screens and reports are as ever, and one line on stderr names the file and what is wrong with it.
TEST(DataFileKinds, AnEmptyOrHugeDataFileIsNamedOnceWithWhatIsWrong) {
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::uintmax_t size;
    std::vector<std::string> arguments;
    int exitCode;
    const char* problem;
  } cases[] = {
      {"an empty volume", {"DATA/VX1LORVA.TXT"}, 0, {"--keys", "Enter Esc Esc", "/NOSOUND"}, 1, "is empty"},
      {"a sparse volume of 10 GB",
       {"DATA/VX1LORVA.TXT"},
       std::uintmax_t{10} << 30,
       {"--keys", "Enter Esc Esc", "/NOSOUND"},
       1,
       "holds 10,737,418,240 bytes, more than the 65,535 a volume may hold"},
      {"an empty font sheet", {"lbm/FONT.LBM"}, 0, {"--keys", "Esc"}, 0, "is empty"},
      {"an empty title picture", {"lbm/9.lbm"}, 0, {"--keys", "Esc", "/P", "3"}, 0, "is empty"},
      {"empty clips", stepClipPaths(), 0, {"--keys", "Down Esc"}, 0, "is empty"},
  };
  for (const auto& [what, files, size, arguments, exitCode, problem] : cases) {
    SCOPED_TRACE(what);
    const testing_support::ScratchFolder pack("kinds-sizes");
    fs::copy(VXL_RUN_DIR, pack.path(), fs::copy_options::recursive);
    for (const std::string& relative : files) fs::resize_file(pack / relative, size);
    std::vector<std::string> command{"--headless", "--data", pack.path().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto run = testing_support::runBinary(VXL_BINARY, command, pack.path(), {}, std::chrono::seconds(30));
    EXPECT_EQ(run.exitCode, exitCode) << run.out << run.err;
    // The clip is one of several; the one played is named.
    bool named = false;
    for (const std::string& relative : files) {
      named = named || run.err == "vxlorva: " + dosName(relative) + " (" + formats::quoted((pack / relative).string()) +
                                      ") " + problem + "\n";
    }
    EXPECT_TRUE(named) << run.err;
  }
}

// The commands over the catalogue with volumes that cannot be read: --find searches the others and
// names each one it could not, with exit code 3; an address into one says why it leads nowhere.
TEST(DataFileKinds, TheCommandsNameEachVolumeThatCannotBeReadAndWhy) {
  const testing_support::ScratchFolder pack("kinds-commands");
  fs::copy(VXL_RUN_DIR, pack.path(), fs::copy_options::recursive);
  fs::remove(pack / "DATA/VX2LORVA.TXT");
  fs::resize_file(pack / "DATA/VX3LORVA.TXT", 0);
  fs::resize_file(pack / "DATA/VX4LORVA.TXT", std::uintmax_t{10} << 30);
  fs::remove(pack / "DATA/VX4LORVB.TXT");
  ASSERT_EQ(::mkfifo((pack / "DATA/VX4LORVB.TXT").c_str(), 0644), 0);
  const std::string notSearched =
      "vxlorva: not searched: the volume vx2lorva cannot be read: DATA\\VX2LORVA.TXT: no such file\n"
      "vxlorva: not searched: the volume vx4lorva cannot be read: DATA\\VX4LORVA.TXT: 10,737,418,240 bytes, more "
      "than the 65,535 a volume may hold\n"
      "vxlorva: not searched: the volume vx4lorvb cannot be read: DATA\\VX4LORVB.TXT: a FIFO, not a regular file\n"
      "vxlorva: not searched: the volume vx3lorva cannot be read: DATA\\VX3LORVA.TXT: empty\n";
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;
    bool writesHits;
  } cases[] = {
      {{"--find", "ship"}, 3, notSearched, true},
      {{"--find", "zzzqqq"}, 3, notSearched + "vxlorva: no entry holds all of \"zzzqqq\"\n", false},
      {{"--print", "vx2lorva"},
       2,
       "vxlorva: the volume vx2lorva cannot be read: DATA\\VX2LORVA.TXT: no such file\n",
       false},
      {{"--print", "vx3lorva/Anything"},
       2,
       "vxlorva: the volume vx3lorva cannot be read: DATA\\VX3LORVA.TXT: empty\n",
       false},
  };
  for (const auto& [arguments, exitCode, err, writesHits] : cases) {
    SCOPED_TRACE(arguments.front() + " " + arguments.back());
    std::vector<std::string> command{"--data", pack.path().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto run = testing_support::runBinary(VXL_BINARY, command, pack.path(), {}, std::chrono::seconds(30));
    EXPECT_EQ(run.exitCode, exitCode);
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(!run.out.empty(), writesHits) << run.out;
  }
}

// The host's own outside file: a key script named by --keys-file is read only from a regular file
// and only up to its limit, so none of these waits or fills memory.
TEST(DataFileKinds, AKeyScriptFileThatIsNotARegularFileOrTooLargeIsRefused) {
  const testing_support::ScratchFolder folder("kinds-keys");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
  fs::create_directory(folder / "folder");
  { std::ofstream(folder / "large") << ""; }
  fs::resize_file(folder / "large", host::kLargestKeyScript + 1);
  const auto cannot = [](const std::string& file, const std::string& why) {
    return "the key script \"" + file + "\" cannot be read: " + why;
  };
  const std::string fifo = (folder / "fifo").string();
  const std::string large = (folder / "large").string();
  const struct {
    std::string file;
    std::string error;
  } cases[] = {
      {"/dev/zero", cannot("/dev/zero", "it is not a regular file")},
      {fifo, cannot(fifo, "it is not a regular file")},
      {(folder / "folder").string(), cannot((folder / "folder").string(), "it is a folder")},
      {large, cannot(large, "it is too large (over 16777216 bytes)")},
  };
  for (const auto& [file, error] : cases) {
    SCOPED_TRACE(file);
    const auto run = testing_support::runBinary(VXL_BINARY, {"--headless", "--keys-file", file}, folder.path(), {},
                                                std::chrono::seconds(30));
    EXPECT_FALSE(run.timedOut);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "vxlorva: " + error);
  }
}

}  // namespace
