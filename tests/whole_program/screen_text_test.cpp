// The screen's text, as a headless run writes it with text:PATH, held against the strings each
// screen shows: the title screen's lines and menu rows, an index window's entry names, a viewer's
// title and page of lines, read from the volume itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fileLines;
using testing_support::fileText;

// One line of a file that a text:PATH key writes, in the form "x y c/c2 text". The line "5 45
// 97/96 The readme file" gives x 5, y 45, c 97, c2 96 and the rest as text.
struct ShownRun {
  int x = 0;
  int y = 0;
  int c = 0;
  int c2 = 0;
  std::string text;
};

// Keeps the order of the file, which the tests rely on when they pick runs by index. A malformed
// line fails the test but is still added, so later indexes don't shift.
std::vector<ShownRun> readRuns(const fs::path& file) {
  std::vector<ShownRun> runs;
  for (const std::string& line : fileLines(file)) {
    std::istringstream in(line);
    ShownRun run;
    // Starts at 0 so that a line whose numbers don't parse never reaches the slash and fails the
    // check below.
    char slash = 0;
    in >> run.x >> run.y >> run.c >> slash >> run.c2;
    EXPECT_EQ(slash, '/') << line;
    in.get();  // the one space before the text
    // Takes the rest of the line whole, because >> would stop at the first space and drop leading
    // ones, and the tests compare texts exactly.
    std::getline(in, run.text);
    runs.push_back(run);
  }
  return runs;
}

std::vector<std::string> textsOf(const std::vector<ShownRun>& runs) {
  std::vector<std::string> texts;
  for (const ShownRun& run : runs) texts.push_back(run.text);
  return texts;
}

// A volume as the reader reads it: its lines without CR LF, and which of them are entry lines.
struct Volume {
  std::vector<std::string> lines;
  // Both sides of the last comparison are plain char, so it holds whether char is signed or not.
  static bool isEntry(const std::string& line) {
    return !line.empty() && (line[0] == '@' || line[0] == '^' || line[0] == '\x9C');
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      // Drops the marker and keeps at most 75 characters. An entry line is never empty, so
      // position 1 is valid even when the marker stands alone, which gives an empty name.
      if (isEntry(line)) out.push_back(line.substr(1, 75));
    }
    return out;
  }
  // The lines of the entry of that name, up to the next entry line.
  std::vector<std::string> body(const std::string& name) const {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : lines) {
      if (isEntry(line)) {
        // Stops at the entry line after the match, so of several entries with the same name only
        // the first one's lines are returned. A name that isn't found gives an empty list.
        if (in) break;
        in = line.substr(1) == name;
      } else if (in) {
        out.push_back(line);
      }
    }
    return out;
  }
};

Volume readVolume(const fs::path& file) {
  Volume volume;
  std::istringstream in(fileText(file));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    volume.lines.push_back(line);
  }
  return volume;
}

// Changes ASCII letters only; bytes above 127 stay as they are.
std::string upper(std::string text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return text;
}

// Each test has its own scratch folder, which links the two helpers: run() makes the program write
// its texts there, and runs() reads them back by the same bare name.
class ScreenText : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so without the data pack the tests
    // are reported as skipped, not failed.
    if (!fs::exists(pack_ / "DATA" / "VX1LORVA.TXT")) GTEST_SKIP() << "no data pack in " << VXL_RUN_DIR;
  }
  // Runs the keys headless on the data pack; "text:NAME" in them writes into the scratch folder.
  testing_support::BinaryRun run(const std::string& keys, const std::vector<std::string>& more = {}) {
    std::string script;
    std::istringstream words(keys);
    for (std::string word; words >> word;) {
      // The prefix is five characters long, so "text:menu" becomes "text:" followed by the path of
      // "menu" in the scratch folder.
      if (word.starts_with("text:")) word = "text:" + (folder_ / word.substr(5)).string();
      script += word + ' ';
    }
    std::vector<std::string> arguments{"--headless", "--keys", script, "/P", "3"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return testing_support::runBinary(VXL_BINARY, arguments, pack_);
  }
  std::vector<ShownRun> runs(const std::string& name) { return readRuns(folder_ / name); }

  const fs::path pack_{VXL_RUN_DIR};
  testing_support::ScratchFolder folder_{"screen-text"};
};

TEST_F(ScreenText, TheTitleScreenGivesItsLinesAndMenuRowsWithTheSelectionInItsColours) {
  const auto result = run("text:menu Down Down text:third Esc");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Indexes 0 to 2 are the heading lines, 3 to 12 the ten menu rows and 13 the sound state; the
  // loop below depends on this layout.
  const std::vector<std::string> expected{"VEXL: Lorva v1.2",
                                          "Updated as of end of the alien war which began year 2176",
                                          "Select Option",
                                          "VEXL: First Contact/Orbital Siege Year, 2101",
                                          "VEXL: Tides of Silence, Year 2133",
                                          "VEXL: Starlance, Part 1, Year 2159",
                                          "VEXL: Starlance, Part 2, Year 2159",
                                          "VEXL: Last Citadel, Part 1, Year 2176",
                                          "VEXL: Last Citadel, Part 2, Year 2176",
                                          "The history of VEXL, Year 2039-2159",
                                          "The readme file",
                                          "Sound off or on",
                                          "Exit the lorva",
                                          "SOUND IS ON"};
  for (const char* screen : {"menu", "third"}) {
    const auto shown = runs(screen);
    EXPECT_EQ(textsOf(shown), expected) << screen;
    int selected = -1;
    // The size check is needed because a failed EXPECT above doesn't stop the test, and shown may
    // be shorter than expected.
    for (std::size_t row = 3; row < 13 && row < shown.size(); ++row) {
      EXPECT_EQ(shown[row].x, 5);
      EXPECT_EQ(shown[row].y, 45 + 8 * static_cast<int>(row - 3));
      // Turns the index into a menu row counted from 1: index 5, reached by two Downs, gives 3. If
      // no row has both values, selected stays -1 and the check after the loop fails.
      if (shown[row].c == 97 && shown[row].c2 == 96) selected = static_cast<int>(row) - 2;
    }
    EXPECT_EQ(selected, screen == std::string("menu") ? 1 : 3) << screen;
  }
}

TEST_F(ScreenText, AnIndexGivesTheNamesOfItsWindowAndTheViewerItsTitleAndPage) {
  const Volume volume = readVolume(pack_ / "DATA" / "VX1LORVA.TXT");
  const auto names = volume.names();
  // Must stop the test here, since the first 23 names are taken by iterator below.
  ASSERT_GT(names.size(), 23u);
  // Eleven steps down from entry 1, as the user guide's pictures go, then two pages down.
  const auto result =
      run("Enter wait:40 text:index Down Down Down Down Down Down Down Down Down Down Down Enter text:page1 PgDn PgDn "
          "text:page3 Esc Esc Esc");
  ASSERT_EQ(result.exitCode, 0) << result.err;

  const auto index = runs("index");
  EXPECT_EQ(textsOf(index), std::vector<std::string>(names.begin(), names.begin() + 23));
  for (std::size_t row = 0; row < index.size(); ++row) EXPECT_EQ(index[row].y, 8 + 8 * static_cast<int>(row));
  ASSERT_GT(index.size(), 1u);
  EXPECT_GE(index[1].c, 32);  // entry 1 selected: in the pulse's colours
  EXPECT_LE(index[1].c, 44);

  const auto page1 = runs("page1");
  ASSERT_FALSE(page1.empty());
  EXPECT_EQ(page1[0].y, 5);
  EXPECT_EQ(page1[0].c, 91);
  // The viewer shows its title in capitals, so the entry is looked up by comparing capitals. The
  // name is then kept in the volume's own spelling, which body() matches exactly.
  const std::string title = page1[0].text;
  std::string name;
  for (const std::string& candidate : names) {
    if (upper(candidate) == title) name = candidate;
  }
  ASSERT_FALSE(name.empty()) << "no entry is called " << title;
  const auto body = volume.body(name);
  ASSERT_GT(body.size(), 42u) << name << " is too short to page through";
  for (const auto& [screen, first] : {std::pair{"page1", std::size_t{0}}, std::pair{"page3", std::size_t{20}}}) {
    std::vector<std::string> expected{title};
    std::vector<int> rows{5};
    for (std::size_t r = 0; r < 22; ++r) {
      const std::string& line = body[first + r];
      // A blank line gives no run but still takes up its row. If r = 3 is blank, nothing is
      // expected at y 39 and the next line still stands at y 47.
      if (line.find_first_not_of(' ') == std::string::npos) continue;
      expected.push_back(line);
      rows.push_back(15 + 8 * static_cast<int>(r));
    }
    const auto shown = runs(screen);
    EXPECT_EQ(textsOf(shown), expected) << screen;
    // The texts alone would still match if the rows closed up over blank lines; the y values catch
    // that.
    std::vector<int> shownRows;
    for (const ShownRun& line : shown) shownRows.push_back(line.y);
    EXPECT_EQ(shownRows, rows) << screen;
  }
}

// The run ends where the text cannot be written, before a later key acts: Enter would have
// played the long sound.
TEST_F(ScreenText, AFileThatCannotBeWrittenEndsTheRunThere) {
  const fs::path soundLog = folder_ / "sound.log";
  // If the failed write were ignored, the remaining keys would open a volume, go back and leave
  // with exit code 0, so the code 1 below tells the two cases apart.
  const auto result = testing_support::runBinary(VXL_BINARY,
                                                 {"--headless", "--keys", "text:/no/such/folder/menu.txt Enter Esc Esc",
                                                  "--sound-log", soundLog.string(), "/P", "3"},
                                                 pack_);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot write \"/no/such/folder/menu.txt\""), std::string::npos) << result.err;
  EXPECT_EQ(fileText(soundLog), "");
}

}  // namespace
