// The state file as outside input: whatever is found where it goes is named once, never trusted,
// never lost, and the reader starts without it; and its writing is whole or not at all, however the
// writer is killed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/quoted.h"
#include "host/session/reader_state.h"
#include "host/session/state_file.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fileText;

const std::string kGoodState = "vxlorva-state 1\nlast vx1lorva/The%20Keth\nkeep vx2lorva\n";

enum class Left { asItWas, aside };

struct Hostile {
  const char* what;
  std::function<void(const fs::path& file)> make;  // puts it where the state file goes
  const char* said;                                // in the one line that names it
  Left left;
  bool writable;  // whether the run may write a state file of its own there
};

std::vector<Hostile> hostileFiles() {
  const auto text = [](std::string bytes) {
    return [bytes](const fs::path& file) { testing_support::writeFile(file, bytes); };
  };
  return {
      {"bytes that are no text",
       text(std::string("\x7f"
                        "ELF\x02\x01\x01\0\0\0",
                        10) +
            "\xff\xfe"),
       "is damaged", Left::aside, true},
      {"a header only half there", text("vxlorva-sta"), "is damaged", Left::aside, true},
      {"an address that is none", text("vxlorva-state 1\nlast /nowhere\n"), "is damaged", Left::aside, true},
      {"a line past its limit", text("vxlorva-state 1\nkeep vx1lorva/" + std::string(5000, 'a') + "\n"), "is damaged",
       Left::aside, true},
      {"a file past its limit", text("vxlorva-state 1\n" + std::string(host::kLargestStateFile, '#')), "is damaged",
       Left::aside, true},
      {"a sparse file of 10 GB",
       [](const fs::path& file) {
         testing_support::writeFile(file, "vxlorva-state 1\n");
         fs::resize_file(file, std::uintmax_t{10} << 30);
       },
       "is damaged", Left::aside, true},
      {"a newer version's", text("vxlorva-state 2\nsomething new\n"), "newer vxlorva", Left::asItWas, false},
      {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
       "cannot be read (it is not a regular file)", Left::asItWas, false},
      {"a link loop", [](const fs::path& file) { fs::create_symlink(file.filename(), file); }, "cannot be read",
       Left::asItWas, false},
      {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "cannot be read (it is not a regular file)", Left::asItWas, false},
  };
}

// What is at `path` now, told apart well enough to see that nothing was lost or replaced.
std::string whatIsAt(const fs::path& path) {
  const fs::file_status status = fs::symlink_status(path);
  if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
  if (fs::is_fifo(status)) return "fifo";
  if (!fs::exists(status)) return "nothing";
  return "file of " + std::to_string(fs::file_size(path)) + " bytes";
}

TEST(HostileState, EachFileFoundWhereTheStateGoesIsNamedOnceAndNeverLost) {
  for (const Hostile& hostile : hostileFiles()) {
    SCOPED_TRACE(hostile.what);
    const testing_support::ScratchFolder scratch("hostile-state");
    const fs::path file = scratch / "state.txt";
    hostile.make(file);
    const std::string before = whatIsAt(file);
    std::error_code kind;
    const std::string bytes =
        fs::is_regular_file(file, kind) && fs::file_size(file) < (std::uintmax_t{1} << 21) ? fileText(file) : "";

    std::ostringstream notes;
    host::StateFile state(file, notes);
    EXPECT_EQ(state.load(true), host::ReaderState{});
    EXPECT_EQ(state.found(), host::StateFile::Found::unusable);
    const std::string said = notes.str();
    EXPECT_NE(said.find("the state file " + formats::quoted(file.string()) + " "), std::string::npos) << said;
    EXPECT_NE(said.find(hostile.said), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(state.writable(), hostile.writable);

    fs::path aside = file;
    aside += ".corrupt";
    if (hostile.left == Left::aside) {
      EXPECT_EQ(whatIsAt(aside), before);
      if (!bytes.empty()) {
        EXPECT_EQ(fileText(aside), bytes);
      }
    } else {
      EXPECT_EQ(whatIsAt(file), before);
      EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
    }
    // The run's own state goes in only where nothing would be lost by it.
    state.save(host::ReaderState{"vx4lorva", {}, {}});
    if (hostile.writable) EXPECT_EQ(host::parseReaderState(fileText(file)).state.lastAddress, "vx4lorva");
    else EXPECT_EQ(whatIsAt(file), before);
  }
}

TEST(HostileState, ThroughALinkTheFileItNamesIsReadAndReplacedAndTheLinkStays) {
  const testing_support::ScratchFolder scratch("hostile-state");
  testing_support::writeFile(scratch / "kept/real-state.txt", kGoodState);
  fs::create_symlink("kept/real-state.txt", scratch / "state.txt");
  std::ostringstream notes;
  host::StateFile state(scratch / "state.txt", notes);
  EXPECT_EQ(state.load(true).lastAddress, "vx1lorva/The%20Keth");
  state.save(host::ReaderState{"vx4lorva", {}, {}});
  EXPECT_EQ(notes.str(), "");
  EXPECT_TRUE(fs::is_symlink(scratch / "state.txt"));
  EXPECT_EQ(host::parseReaderState(fileText(scratch / "kept/real-state.txt")).state.lastAddress, "vx4lorva");
}

// A writer saving one of two states over and over, killed at random moments: the file read back is
// always one of them whole, and nothing is left beside it but what a SIGKILL in the instant before
// the rename can leave, which the next save takes away.
TEST(HostileState, AWriterKilledAtAnyMomentLeavesTheOldStateOrTheNew) {
  const testing_support::ScratchFolder scratch("hostile-state");
  const fs::path file = scratch / "state.txt";
  host::ReaderState first{"vx1lorva", {}, {}};
  host::ReaderState second{"vx2lorva", {}, {}};
  for (int i = 0; i < 900; ++i) {
    first.readingList.push_back("vx1lorva/Entry%20" + std::to_string(i));
    second.readingList.push_back("vx2lorva/Another%20entry%20" + std::to_string(i));
  }
  std::ostringstream quiet;
  host::StateFile(file, quiet).save(first);
  std::mt19937 pick(33);
  for (const int signal : {SIGTERM, SIGKILL, SIGINT}) {
    for (int kill = 0; kill < 60; ++kill) {
      const pid_t child = ::fork();
      if (child == 0) {
        std::ostringstream notes;
        host::StateFile writer(file, notes);
        for (int round = 0;; ++round) writer.save(round % 2 == 0 ? second : first);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 4000)(pick)));
      ::kill(child, signal);
      ::waitpid(child, nullptr, 0);
      const host::StateReading read = host::parseReaderState(fileText(file));
      ASSERT_EQ(read.outcome, host::StateReading::Outcome::read) << read.why << " after kill " << kill;
      ASSERT_TRUE(read.state == first || read.state == second) << "after kill " << kill;
      host::StateFile(file, quiet).save(read.state);
      ASSERT_EQ(std::distance(fs::directory_iterator(scratch.path()), {}), 1) << "after kill " << kill;
    }
  }
}

}  // namespace
