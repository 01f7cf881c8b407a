// The state file's text and the file itself: what any text reads as, a state read back as written,
// and a file that is missing, damaged, unreadable or newer never lost and never refusing the start.
#include "host/session/reader_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "formats/quoted.h"
#include "host/session/state_file.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace {

using Outcome = host::StateReading::Outcome;

// Each text is parsed on its own, without a file. The expected reason is looked for as a
// substring, and an empty one is found in any string, so the accepted texts demand nothing of the
// reason.
TEST(ReaderState, ReadsWhatAFileHoldsAndRefusesWhatIsNoStateFile) {
  struct Case {
    const char* text;
    Outcome outcome;
    const char* why;  // a part of the reason, for the refused
  };
  const Case cases[] = {
      {"vxlorva-state 1\nlast vx4lorva/The%20Lance%20drive\nkeep vx1lorva\n", Outcome::read, ""},
      {"# a comment\n\r\nvxlorva-state 1\r\nread vx2lorva/A\r\n", Outcome::read, ""},
      {"vxlorva-state 2\nwhatever a later version writes\n", Outcome::newer, "version 2"},
      {"", Outcome::corrupt, "empty"},
      {"last vx4lorva\n", Outcome::corrupt, "line 1"},
      {"vxlorva-state one\n", Outcome::corrupt, "line 1"},
      {"vxlorva-state 0\n", Outcome::corrupt, "line 1"},
      {"vxlorva-state 1\nkeep\n", Outcome::corrupt, "line 2: not an address"},
      {"vxlorva-state 1\nkeep /The%20Lance%20drive\n", Outcome::corrupt, "line 2: not an address"},
      {"vxlorva-state 1\nkeep vx4lorva/%zz\n", Outcome::corrupt, "line 2"},
      {"vxlorva-state 1\nbookmark vx4lorva\n", Outcome::corrupt, "line 2: no such word"},
      {"vxlorva-state 1\nkeep vx4lorva/\x01\n", Outcome::corrupt, "line 2: a control byte"},
      {"vxlorva-state 1\nkeep vx4lorva/\xC3\n", Outcome::corrupt, "line 2"},
      {"vxlorva-state 1\nkeep vx4lorva/\xC0\x80\n", Outcome::corrupt, "line 2"},
  };
  for (const Case& c : cases) {
    const host::StateReading reading = host::parseReaderState(c.text);
    EXPECT_EQ(reading.outcome, c.outcome) << c.text;
    EXPECT_NE(reading.why.find(c.why), std::string::npos) << c.text << " gave: " << reading.why;
  }
  EXPECT_EQ(host::parseReaderState(std::string(host::kLongestStateLine + 1, 'x')).outcome, Outcome::corrupt);
  EXPECT_EQ(host::parseReaderState(std::string(host::kLargestStateFile + 1, '\n')).outcome, Outcome::corrupt);
}

// Writing and parsing are checked as a pair: the text made from a state must parse to an equal
// state, escapes such as %20 and the ~ in an address included.
TEST(ReaderState, AStateIsReadBackAsWrittenEachEntryOnceAndWithinItsLimits) {
  host::ReaderState state{"vx4lorva/The%20Lance%20drive", {"vx1lorva/Lightspeech", "vx2lorva"}, {"vx3lorva/A~2"}};
  EXPECT_EQ(host::parseReaderState(host::readerStateText(state)).state, state);

  // A repeated word is no error. The later of two last lines wins, so vx2lorva stands, while a
  // repeated keep line is dropped and the others hold their order: A, A, B gives A, B.
  const host::StateReading twice = host::parseReaderState(
      "vxlorva-state 1\nlast vx1lorva\nlast vx2lorva\nkeep vx1lorva/A\nkeep vx1lorva/A\nkeep vx1lorva/B\n");
  EXPECT_EQ(twice.state.lastAddress, "vx2lorva");
  EXPECT_EQ(twice.state.readingList, (std::vector<std::string>{"vx1lorva/A", "vx1lorva/B"}));

  // Thirty entries go in and kMostReadLast come out. Only the count after writing and parsing is
  // looked at, so the cut may be made on either side.
  host::ReaderState many;
  for (int i = 0; i < 30; ++i) many.readLast.push_back("vx1lorva/E" + std::to_string(i));
  EXPECT_EQ(host::parseReaderState(host::readerStateText(many)).state.readLast.size(), host::kMostReadLast);
}

// GoogleTest makes a new fixture object for each test, so each starts with its own scratch folder
// and empty notes. Within a test, the StateFile objects share notes, and what they say adds up
// until the test clears it.
class StateFileTest : public ::testing::Test {
 protected:
  // The file lies one folder below the scratch folder, and that folder does not exist until
  // write() or a save makes it.
  std::filesystem::path file() const { return scratch.path() / "vxlorva" / host::kStateFileName; }
  void write(const std::string& text) {
    std::filesystem::create_directories(file().parent_path());
    testing_support::writeFile(file(), text);
  }
  testing_support::ScratchFolder scratch{"state-file"};
  std::ostringstream notes;
};

// The first argument is a folder that wins over the others and takes state.txt directly, with no
// vxlorva folder between. Next comes the state home, which counts only when it is an absolute
// path: "relative" is passed over just as a null is, and the path is built from the home folder
// instead. With none of the three there is no path at all.
TEST_F(StateFileTest, IsFoundUnderTheStateHomeAsXdgSaysOrWhereItIsToldTo) {
  EXPECT_EQ(host::stateFilePath("/tmp/s", "/x", "/h"), std::filesystem::path("/tmp/s/state.txt"));
  EXPECT_EQ(host::stateFilePath("", "/x", "/h"), std::filesystem::path("/x/vxlorva/state.txt"));
  EXPECT_EQ(host::stateFilePath("", "relative", "/h"), std::filesystem::path("/h/.local/state/vxlorva/state.txt"));
  EXPECT_EQ(host::stateFilePath("", nullptr, "/h"), std::filesystem::path("/h/.local/state/vxlorva/state.txt"));
  EXPECT_EQ(host::stateFilePath("", nullptr, nullptr), std::nullopt);
}

TEST_F(StateFileTest, AMissingFileIsSaidOnlyWhenAskedForAndTheFirstSaveMakesItsFolder) {
  host::StateFile quiet(file(), notes);
  EXPECT_EQ(quiet.load(false), host::ReaderState{});
  EXPECT_EQ(notes.str(), "");
  host::StateFile asked(file(), notes);
  asked.load(true);
  EXPECT_NE(notes.str().find("there is no state file " + formats::quoted(file().string())), std::string::npos)
      << notes.str();

  const host::ReaderState state{"vx2lorva", {"vx2lorva/A"}, {}};
  // The save follows a load that found nothing, so it has to make the parent folder as well as the
  // file.
  asked.save(state);
  // The new folder must be open to its owner alone (0700). Masking with perms::all leaves out the
  // set-id and sticky bits, which a folder can inherit from its parent on some systems.
  EXPECT_EQ(std::filesystem::status(file().parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // A new StateFile reads this back, so the state must have come from the disk and not from what
  // the saving object remembers.
  EXPECT_EQ(host::StateFile(file(), notes).load(false), state);
  // Nothing but the file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file().parent_path()), {}), 1);
}

TEST_F(StateFileTest, ADamagedFileIsMovedAsideNamedOnceAndNeverWrittenOver) {
  write("a shopping list\n");
  host::StateFile state(file(), notes);
  EXPECT_EQ(state.load(false), host::ReaderState{});
  // Once the damaged file has been moved away nothing is left at the path to lose, so this run may
  // write its own state there.
  EXPECT_TRUE(state.writable());
  std::filesystem::path aside = file();
  aside += ".corrupt";
  EXPECT_EQ(testing_support::fileText(aside), "a shopping list\n");
  EXPECT_FALSE(std::filesystem::exists(file()));
  // This copy is taken before the second damaged file adds its own line to notes, so the count of
  // one newline covers the first file only.
  const std::string said = notes.str();
  EXPECT_NE(said.find(formats::quoted(file().string()) + " is damaged (line 1"), std::string::npos) << said;
  EXPECT_NE(said.find("moved to " + formats::quoted(aside.string())), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);

  // A second damaged file takes the next name: the first is kept.
  write("another\n");
  host::StateFile(file(), notes).load(false);
  std::filesystem::path second = file();
  second += ".corrupt-2";
  EXPECT_EQ(testing_support::fileText(second), "another\n");
  EXPECT_EQ(testing_support::fileText(aside), "a shopping list\n");
}

// Three things that must stay put are tried in turn at the same path: a newer version's file, a
// folder and a FIFO. Saving after the first two must change nothing, which is why the test looks
// at the path again afterwards.
TEST_F(StateFileTest, ANewerOrUnreadableFileIsLeftAsItIsAndTheRunKeepsNoState) {
  write("vxlorva-state 9\nsomething new\n");
  host::StateFile newer(file(), notes);
  newer.load(false);
  newer.save(host::ReaderState{"vx1lorva", {}, {}});
  EXPECT_EQ(testing_support::fileText(file()), "vxlorva-state 9\nsomething new\n");
  EXPECT_NE(notes.str().find("newer vxlorva (version 9"), std::string::npos) << notes.str();

  std::filesystem::remove(file());
  std::filesystem::create_directory(file());
  // Cleared so that the line about the newer file cannot stand in for the one expected about the
  // folder.
  notes.str("");
  host::StateFile folder(file(), notes);
  folder.load(false);
  folder.save(host::ReaderState{"vx1lorva", {}, {}});
  EXPECT_TRUE(std::filesystem::is_directory(file()));
  EXPECT_NE(notes.str().find("cannot be read (it is a folder)"), std::string::npos) << notes.str();

  std::filesystem::remove(file());
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so a
  // load that simply opened the path would hang the test.
  ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
  notes.str("");
  host::StateFile fifo(file(), notes);
  fifo.load(false);  // returns at once: a FIFO is not waited on
  EXPECT_NE(notes.str().find("not a regular file"), std::string::npos) << notes.str();
}

// The load finds no file and says nothing, so the state still counts as writable when the folder
// appears. Both saves then fail, as a regular file cannot replace a folder, but only one line may
// come of them. The folder must still be there at the end.
TEST_F(StateFileTest, AFailedWriteIsSaidOnceAndTheRunGoesOn) {
  host::StateFile state(file(), notes);
  state.load(false);
  // Something else puts a folder where the file goes while the reader runs.
  std::filesystem::create_directories(file());
  state.save(host::ReaderState{"vx1lorva", {}, {}});
  state.save(host::ReaderState{"vx2lorva", {}, {}});
  const std::string said = notes.str();
  EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
  EXPECT_NE(said.find("the reading list is kept only in this run"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(std::filesystem::is_directory(file()));
}

}  // namespace
