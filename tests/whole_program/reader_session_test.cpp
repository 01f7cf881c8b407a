// The reader's session in headless runs of the real binary, as a user meets it: the search panel
// typed into and a hit opened, Back and Forward, the reading list and the last address kept across
// two runs in the state file, and a damaged state file. What the session shows is the screen the
// program's own keys lead to: each is compared with the run that opens the same address with --open.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/search.h"
#include "host/core/overlay/overlay_text.h"
#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"
#include "support/title_pack.h"

namespace {

namespace fs = std::filesystem;

struct SessionRun {
  int exitCode = -1;
  std::string err;
  std::string soundLog;
  std::map<std::string, std::vector<std::uint8_t>> shots;  // by the name after '@'
};

class ReaderSession : public ::testing::Test {
 protected:
  // A headless run whose script names its pictures "shot:@name" or "view:@name"; with the state
  // file in `stateDir` when one is given.
  SessionRun run(const std::string& keys, std::vector<std::string> arguments = {}) {
    const std::string script =
        std::regex_replace(keys, std::regex("(shot|view):@(\\w+)"), "$1:" + scratch.path().string() + "/$2.png");
    std::vector<std::string> all{
        "--headless", "--sound-log", (scratch.path() / "sound.log").string(), "--keys", script, "/P", "3"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    fs::remove(scratch.path() / "sound.log");
    const auto done = testing_support::runBinary(VXL_BINARY, all, VXL_RUN_DIR, {"HOME=" + home().string()});
    SessionRun result{done.exitCode, done.err, testing_support::fileText(scratch.path() / "sound.log"), {}};
    const std::regex picture("(?:shot|view):@(\\w+)");
    for (std::sregex_iterator it(keys.begin(), keys.end(), picture), end; it != end; ++it) {
      const std::string name = (*it)[1];
      result.shots[name] = title_testing::readPngRgb(scratch.path() / (name + ".png"));
      EXPECT_FALSE(result.shots[name].empty()) << name;
    }
    return result;
  }
  // The first screen of --open's run to `address`.
  std::vector<std::uint8_t> opened(const std::string& address) {
    return run("shot:@opened Esc Esc Esc", {"--open", address}).shots["opened"];
  }
  std::vector<std::string> stateIn(const fs::path& folder) const { return {"--state-dir", folder.string()}; }
  fs::path home() const { return scratch.path() / "home"; }

  static const catalogue::Catalogue& volumes() {
    static const catalogue::Catalogue read = catalogue::Catalogue::read(VXL_RUN_DIR);
    return read;
  }
  static std::string firstHit(const std::string& query) {
    const catalogue::SearchIndex index(volumes());
    return index.search(query, {.lastWordPrefix = true, .most = 1}).hits.at(0).address;
  }

  testing_support::ScratchFolder scratch{"session", {"home"}};
};

TEST_F(ReaderSession, APanelHitOpensFromAnyScreenAsOpenOpensItWithNothingHeardOnTheWay) {
  const std::string address = firstHit("lance drive");
  // From the topic menu, and from an entry of another volume.
  for (const std::string& before : {std::string(), std::string("Down Enter wait:100 Enter")}) {
    const SessionRun typed = run(before +
                                 " shot:@before ctrl+f view:@empty l a n c e Space d r i v e view:@panel shot:@under "
                                 "Enter shot:@arrived view:@outlined Down Esc Esc Esc");
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    EXPECT_EQ(typed.shots.at("under"), typed.shots.at("before")) << "the panel is never in the program's screen";
    EXPECT_NE(typed.shots.at("panel"), typed.shots.at("under"));
    EXPECT_NE(typed.shots.at("panel"), typed.shots.at("empty"));
    EXPECT_EQ(typed.shots.at("arrived"), opened(address)) << before;
    EXPECT_NE(typed.shots.at("outlined"), typed.shots.at("arrived")) << "the words found are outlined";
  }
  // Nothing is heard on the way: the clips are those of the keys before, then the Down's.
  const SessionRun quiet = run("Down Enter wait:100 ctrl+f l a n c e Enter wait:500 Esc Esc Esc");
  const SessionRun walked = run("Down Enter wait:100 wait:500 Esc Esc");
  const auto lines = [](const std::string& log) { return std::count(log.begin(), log.end(), '\n'); };
  EXPECT_EQ(lines(quiet.soundLog), lines(walked.soundLog) + 1) << quiet.soundLog;  // the Esc from the entry
}

// A click on a hit opens it as Enter does; a click beside the panel closes it as Esc does.
TEST_F(ReaderSession, AClickOnAHitOpensItAndAClickBesideThePanelClosesIt) {
  // The first hit's row is the first below the line typed into (from pixel row 26, 21 rows high).
  const SessionRun clicked =
      run("ctrl+f l a n c e click:150,30 shot:@first ctrl+f click:319,199 view:@closed Esc Esc Esc");
  ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
  EXPECT_EQ(clicked.shots.at("first"), opened(firstHit("lance")));
  EXPECT_EQ(clicked.shots.at("closed"), clicked.shots.at("first"));
}

// The first cross-reference of the first volume that stands on its entry's first page and opens
// something: the entry's address, the reference's line, its words and what it opens (--links).
struct FirstReference {
  std::string entry;
  int line = 0;
  std::string words;
  std::string target;
};
FirstReference firstReferenceOnAFirstPage() {
  const auto links = testing_support::runBinary(VXL_BINARY, {"--links", "vx1lorva"}, VXL_RUN_DIR);
  std::istringstream lines(links.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() != 4 || fields[3].find(' ') != std::string::npos) continue;
    const int number = std::stoi(fields[1]);
    if (number < 1 || number > 22) continue;
    return {fields[0].substr(0, fields[0].rfind('@')), number, fields[2], fields[3]};
  }
  return {};
}

// A cross-reference of the page opens what it names: chosen with Tab (outlined, with a short line
// saying where it leads) and opened with Enter, or clicked. The viewer acts on neither key.
TEST_F(ReaderSession, ACrossReferenceOpensByTabAndEnterOrByAClick) {
  const FirstReference reference = firstReferenceOnAFirstPage();
  ASSERT_FALSE(reference.entry.empty());
  const std::vector<std::string> open{"--open", reference.entry};
  const SessionRun keyed = run("shot:@page Tab view:@chosen shot:@under Enter shot:@opened Esc Esc Esc", open);
  ASSERT_EQ(keyed.exitCode, 0) << keyed.err;
  EXPECT_EQ(keyed.shots.at("under"), keyed.shots.at("page"));
  EXPECT_NE(keyed.shots.at("chosen"), keyed.shots.at("page"));
  const std::vector<std::uint8_t> target = opened(reference.target);
  EXPECT_EQ(keyed.shots.at("opened"), target);

  // The reference's first word where the page's text layer says its line is drawn.
  const fs::path text = scratch.path() / "page.txt";
  std::vector<std::string> textRun{"--headless", "--keys", "text:" + text.string() + " Esc Esc Esc"};
  textRun.insert(textRun.end(), open.begin(), open.end());
  ASSERT_EQ(testing_support::runBinary(VXL_BINARY, textRun, VXL_RUN_DIR).exitCode, 0);
  const std::string firstWord = reference.words.substr(0, reference.words.find(' '));
  int x = -1;
  int y = -1;
  for (const std::string& line : testing_support::fileLines(text)) {
    std::istringstream fields(line);
    int runX = 0;
    int runY = 0;
    std::string pair;
    fields >> runX >> runY >> pair;
    std::string words;
    std::getline(fields, words);
    words = words.substr(1);
    if (runY != 15 + 8 * (reference.line - 1)) continue;
    const std::size_t at = words.find(firstWord);
    ASSERT_NE(at, std::string::npos) << line;
    x = runX + host::textWidth(words.substr(0, at)) + 2;
    y = runY + 4;
  }
  ASSERT_GE(x, 0) << "no run for line " << reference.line;
  const SessionRun clicked =
      run("click:" + std::to_string(x) + "," + std::to_string(y) + " shot:@opened Esc Esc Esc", open);
  EXPECT_EQ(clicked.shots.at("opened"), target);
}

// The program waits where the panel opened, its time standing still; after Esc it goes on as after
// a key it ignores.
TEST_F(ReaderSession, EscClosesThePanelWhereOneWasAndTheIndexGoesOnFromThere) {
  const SessionRun closed = run("Down Enter wait:100 Down Down ctrl+f h a d wait:300 Esc wait:20 shot:@after Esc Esc");
  const SessionRun never = run("Down Enter wait:100 Down Down a wait:20 shot:@after Esc Esc");
  ASSERT_EQ(closed.exitCode, 0) << closed.err;
  EXPECT_EQ(closed.shots.at("after"), never.shots.at("after"));
}

TEST_F(ReaderSession, BackAndForwardGoThroughTheEntriesVisited) {
  const std::string keys = "Down Enter wait:100 Enter";
  const SessionRun walked = run(keys +
                                " shot:@first Right shot:@second Right alt+left shot:@back1 alt+left shot:@back2 "
                                "alt+left alt+left view:@nothing alt+right alt+right shot:@forward Esc Esc Esc");
  ASSERT_EQ(walked.exitCode, 0) << walked.err;
  EXPECT_EQ(walked.shots.at("back1"), walked.shots.at("second"));
  EXPECT_EQ(walked.shots.at("back2"), walked.shots.at("first"));
  EXPECT_EQ(walked.shots.at("forward"), walked.shots.at("second"));
}

TEST_F(ReaderSession, TheReadingListAndTheLastAddressOutliveTheRun) {
  const fs::path state = scratch.path() / "state";
  const SessionRun first = run("Down Enter wait:100 Enter Right ctrl+d view:@kept Right Esc Esc Esc", stateIn(state));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string text = testing_support::fileText(state / "state.txt");
  // The entry after the one the second volume's index opens on.
  const catalogue::Volume& second = volumes().volumes()[1];
  std::vector<std::string> openable;
  for (const catalogue::Entry& entry : second.entries) {
    if (entry.openable) openable.push_back(entry.address);
  }
  const std::string keptAddress = openable.at(1);
  EXPECT_NE(text.find("keep " + keptAddress + "\n"), std::string::npos) << text;

  // The panel opens on the list; its entry opens as --open opens it.
  const SessionRun next = run("ctrl+f view:@lists Enter shot:@opened Esc Esc Esc", stateIn(state));
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(next.shots.at("opened"), opened(keptAddress));
  // The last entry read is where --resume starts: the one opened from the list, left by Esc.
  EXPECT_NE(testing_support::fileText(state / "state.txt").find("last " + keptAddress + "\n"), std::string::npos);
  const SessionRun resumed = run("shot:@resumed Esc Esc Esc", [&] {
    auto arguments = stateIn(state);
    arguments.push_back("--resume");
    return arguments;
  }());
  EXPECT_EQ(resumed.shots.at("resumed"), opened(keptAddress));
  EXPECT_EQ(resumed.err, "");
}

TEST_F(ReaderSession, ADamagedStateFileIsNamedOnceMovedAsideAndTheReaderStartsAllTheSame) {
  const fs::path state = scratch.path() / "state";
  fs::create_directories(state);
  testing_support::writeFile(state / "state.txt", "vxlorva-state 1\nkeep \x01\n");
  const SessionRun damaged = run("Down Enter wait:100 Enter ctrl+d Esc Esc Esc", stateIn(state));
  EXPECT_EQ(damaged.exitCode, 0);
  EXPECT_EQ(std::count(damaged.err.begin(), damaged.err.end(), '\n'), 1) << damaged.err;
  EXPECT_NE(damaged.err.find((state / "state.txt").string() + "\" is damaged (line 2"), std::string::npos)
      << damaged.err;
  EXPECT_EQ(testing_support::fileText(state / "state.txt.corrupt"), "vxlorva-state 1\nkeep \x01\n");
  EXPECT_NE(testing_support::fileText(state / "state.txt").find("keep vx2lorva/"), std::string::npos);

  // --resume with nothing to resume starts at the menu with one line; a headless run without
  // --state-dir keeps no state at all.
  const SessionRun nothing = run("shot:@menu Esc", {"--state-dir", (scratch.path() / "empty").string(), "--resume"});
  EXPECT_EQ(nothing.exitCode, 0);
  EXPECT_NE(nothing.err.find("there is no state file"), std::string::npos) << nothing.err;
  EXPECT_EQ(nothing.shots.at("menu"), run("shot:@menu Esc").shots.at("menu"));
  run("Down Enter wait:100 Enter ctrl+d Esc Esc Esc");
  EXPECT_TRUE(fs::is_empty(home()));
  const auto refused = testing_support::runBinary(VXL_BINARY, {"--headless", "--resume", "--keys", "Esc"}, VXL_RUN_DIR);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("needs --state-dir"), std::string::npos) << refused.err;
}

}  // namespace
