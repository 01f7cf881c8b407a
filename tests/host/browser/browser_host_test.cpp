// The browser host against a stand-in page: only the frame rows that changed are drawn, and only in
// graphics mode; of a burst of keys larger than the BIOS buffer the keys that fit are kept and the
// rest lost, as in the window, and Ctrl-Break is pressed at once; a key read sleeps until a key
// comes and a delay for its time; a file the program opens is asked of the page first; the end is
// told with the console's text.
#include "host/browser/browser_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/key_table.h"
#include "host/browser/browser_keys.h"
#include "host/browser/browser_page.h"
#include "host/browser/chosen_row.h"
#include "host/core/console/screen_text.h"
#include "host/core/runner/program_runner.h"
#include "host/reading/article_text.h"
#include "platform/pc.h"
#include "platform/services.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"
#include "vxlorva/vxlorva.h"

namespace {

// What the page was asked to do.
struct StandInPage {
  std::vector<std::pair<int, int>> drawn;  // first row, count
  std::vector<int> sleeps;
  std::deque<int> keys;
  std::deque<int> keysAfterASleep;  // what a person presses while the program sleeps
  std::vector<int> played;
  std::vector<std::string> fetched;
  int endedWith = -1;
  std::string endMessage;
  std::vector<std::string> texts;     // every screen text shown
  std::vector<std::string> news;      // every announcement
  std::vector<std::string> articles;  // every article shown: its address, then its text
  bool steady = false;                // the page's "steady selection"
  std::vector<std::string> lists;     // every list of rows shown
  bool whole = true;                  // the rest of the program in the page
  bool wholeAfterASleep = true;       // what the page has once the program has slept
  int chosenRow = -1;                 // a row clicked, until the host takes it
  // A person at the page of a whole run: each step (keys, or a row clicked) comes once the
  // program has read every key before and slept a few times; Ctrl-Break ends the run after them.
  struct Step {
    std::vector<int> keys;
    int chosenRow = -1;
    bool whole = true;  // the rest of the program in the page from this step on
  };
  std::deque<Step> script;
  const platform::Pc* pc = nullptr;
  int idleSleeps = 0;
  std::vector<std::vector<std::uint8_t>> framesAtSteps;     // the screen as each step came
  std::vector<std::vector<platform::TextRun>> runsAtSteps;  // its text
  std::vector<std::string> listsAtSteps;                    // and the list the page had
};
StandInPage standIn;

}  // namespace

// The page's side, as the test sees it; in a browser these are web/page.js.
namespace host::page {
void setKeys(const std::string&, const std::string&) {}
void drawRows(const std::uint8_t*, int first, int count) { standIn.drawn.emplace_back(first, count); }
void sleep(int milliseconds) {
  standIn.sleeps.push_back(milliseconds);
  if (standIn.pc != nullptr && !standIn.pc->keyboard.keyWaiting() && standIn.chosenRow < 0 &&
      ++standIn.idleSleeps >= 3) {
    standIn.idleSleeps = 0;
    const auto frame = standIn.pc->memory.frameBuffer();
    standIn.framesAtSteps.emplace_back(frame.begin(), frame.end());
    standIn.runsAtSteps.push_back(standIn.pc->screenText.runs());
    standIn.listsAtSteps.push_back(standIn.lists.empty() ? std::string() : standIn.lists.back());
    if (standIn.script.empty()) {
      standIn.keys.push_back(host::kPageCtrlBreak);
    } else {
      const StandInPage::Step step = standIn.script.front();
      standIn.script.pop_front();
      standIn.keys.insert(standIn.keys.end(), step.keys.begin(), step.keys.end());
      standIn.chosenRow = step.chosenRow;
      standIn.whole = standIn.wholeAfterASleep = step.whole;
    }
  }
  standIn.whole = standIn.wholeAfterASleep;
  while (!standIn.keysAfterASleep.empty()) {
    standIn.keys.push_back(standIn.keysAfterASleep.front());
    standIn.keysAfterASleep.pop_front();
  }
}
int takeKey() {
  if (standIn.keys.empty()) return -1;
  const int key = standIn.keys.front();
  standIn.keys.pop_front();
  return key;
}
void play(const std::uint8_t*, int count, int, int) { standIn.played.push_back(count); }
void fetchFile(const std::string& dosName) { standIn.fetched.push_back(dosName); }
bool programWhole() { return standIn.whole; }
void ended(int exitCode, const std::string& message) {
  standIn.endedWith = exitCode;
  standIn.endMessage = message;
}
void showText(const std::string& lines) { standIn.texts.push_back(lines); }
void announce(const std::string& news) { standIn.news.push_back(news); }
bool steadySelection() { return standIn.steady; }
int takeChosenRow() { return std::exchange(standIn.chosenRow, -1); }
void showList(const std::string& list) { standIn.lists.push_back(list); }
void showArticle(const std::string& text, const std::string& address) {
  standIn.articles.push_back(address + "|" + text);
}
}  // namespace host::page

namespace {

class BrowserHostTest : public ::testing::Test {
 protected:
  void SetUp() override { standIn = StandInPage{}; }

  host::BrowserHost browser;
  platform::Pc pc{browser, platform::PcConfig{.currentDirectory = VXL_RUN_DIR}};
};

TEST_F(BrowserHostTest, DrawsOnlyTheRowsThatChangedAndNothingInTextMode) {
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  EXPECT_TRUE(standIn.drawn.empty()) << "text mode is not drawn";

  pc.vga.setMode(platform::Vga::kGraphicsMode);
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  ASSERT_EQ(standIn.drawn, (std::vector<std::pair<int, int>>{{0, 200}}));

  standIn.drawn.clear();
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  EXPECT_TRUE(standIn.drawn.empty()) << "nothing changed";

  auto frame = pc.memory.bytes(platform::Memory::kVideoBase, platform::Memory::kVideoBytes);
  const auto pixel = [&](std::size_t x, std::size_t y) -> std::uint8_t& { return frame[y * 320 + x]; };
  pixel(5, 120) = 7;
  pixel(300, 121) = 9;
  pixel(0, 150) = 1;
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  EXPECT_EQ(standIn.drawn, (std::vector<std::pair<int, int>>{{120, 2}, {150, 1}}));

  standIn.drawn.clear();
  pc.ports.out(0x3C8, 7);
  pc.ports.out(0x3C9, 63);
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  EXPECT_EQ(standIn.drawn, (std::vector<std::pair<int, int>>{{0, 200}})) << "a new palette redraws everything";
}

TEST_F(BrowserHostTest, KeysBeyondTheBiosBufferAreLostAndCtrlBreakIsPressedAtOnce) {
  constexpr int kKeys = 40;
  for (int i = 0; i < kKeys; ++i) standIn.keys.push_back('a' + i % 26);
  standIn.keys.push_back(host::kPageCtrlBreak);
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  EXPECT_EQ(pc.keyboard.buffered(), platform::Keyboard::kCapacity);
  EXPECT_TRUE(standIn.keys.empty()) << "nothing waits on the page";
  EXPECT_TRUE(pc.keyboard.takeBreak());

  std::string read;
  while (pc.keyboard.keyWaiting()) {
    read += static_cast<char>(*pc.keyboard.readByte());
    browser.wait(pc, platform::WaitPoint::keyTest, 0);
  }
  EXPECT_EQ(read, "abcdefghijklmno") << "the first fifteen, in order";
}

TEST_F(BrowserHostTest, AKeyReadSleepsUntilAKeyAndADelayForItsTime) {
  standIn.keysAfterASleep = {0 | 72 << 8, host::kPageCtrlBreak};
  browser.wait(pc, platform::WaitPoint::keyRead, 0);
  EXPECT_EQ(standIn.sleeps, (std::vector<int>{-1}));
  EXPECT_EQ(pc.keyboard.readByte(), 0);
  EXPECT_EQ(pc.keyboard.readByte(), 72);
  EXPECT_TRUE(pc.keyboard.takeBreak());  // the page's Ctrl-Break came in after the key

  browser.wait(pc, platform::WaitPoint::delay, 20);
  EXPECT_EQ(standIn.sleeps, (std::vector<int>{-1, 20}));

  browser.consoleWrite("^C", 7);
  browser.consoleWrite("\n", 7);
  browser.programEnded(pc, 255);
  EXPECT_EQ(standIn.endedWith, 255);
  EXPECT_EQ(standIn.endMessage, "^C\n");
}

// The screen's text goes to the page when its words or places change, not when only a colour
// does (the index's pulse fifty times a second); the news and the entry to copy follow the place
// the program tells.
TEST_F(BrowserHostTest, TheTextTheNewsAndTheArticleGoToThePageWhenTheyChange) {
  pc.vga.setMode(platform::Vga::kGraphicsMode);
  const auto draw = [&](std::string_view text, std::uint8_t c) {
    std::uint16_t pen = 5;
    for (const char character : text) {
      pc.screenText.glyph(static_cast<std::uint8_t>(character), pen, 16, c, c, 6);
      pen += 5;
    }
  };
  draw("Keth", 32);
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  draw("Keth", 33);  // the pulse
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  draw("Kethi", 33);
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  EXPECT_EQ(standIn.texts, (std::vector<std::string>{"5 16 21 Keth\n", "5 16 26 Kethi\n"}));

  const auto catalogue = catalogue::Catalogue::read(VXL_RUN_DIR);
  const catalogue::Volume* first = catalogue.volumeAtRow(1);
  if (first == nullptr || !first->readable()) GTEST_SKIP() << "no data pack in " << VXL_RUN_DIR;
  const catalogue::Entry& entry = first->entries[first->openingSelection];
  using Screen = formats::ReaderPlace::Screen;
  for (const formats::ReaderPlace& place :
       {formats::ReaderPlace{Screen::menu, 1, 0, 0, 0}, formats::ReaderPlace{Screen::index, 1, entry.number, 0, 0},
        formats::ReaderPlace{Screen::index, 1, entry.number, 0, 0},
        formats::ReaderPlace{Screen::viewer, 1, entry.number, 1, 22},
        formats::ReaderPlace{Screen::index, 1, entry.number, 0, 0}}) {
    browser.readerAt(place);
    browser.wait(pc, platform::WaitPoint::keyTest, 0);
  }
  ASSERT_EQ(standIn.news.size(), 4U) << "nothing new on the second wait in the index";
  EXPECT_EQ(standIn.news[0], "Topic menu: VEXL: First Contact/Orbital Siege Year, 2101, 1 of 10");
  EXPECT_EQ(standIn.news[1].rfind(first->title + ", subject index: " + catalogue::utf8Of(entry.name) + ", 1 of ", 0),
            0U)
      << standIn.news[1];
  EXPECT_EQ(standIn.news[2].rfind(catalogue::utf8Of(entry.name) + "\n", 0), 0U) << standIn.news[2];
  EXPECT_EQ(standIn.articles, (std::vector<std::string>{entry.address + "|" + host::articleBody(entry), "|"}));
}

// The first frame is drawn before the page has the rest of the program: the screen's text waits
// for it, and is told at the first wake-up once it is in, before the key that woke it is read.
TEST_F(BrowserHostTest, TheReadingAidsWaitForTheWholeProgramAndComeBeforeAKey) {
  standIn.whole = false;
  pc.vga.setMode(platform::Vga::kGraphicsMode);
  std::uint16_t pen = 5;
  for (const char character : std::string("Keth")) {
    pc.screenText.glyph(static_cast<std::uint8_t>(character), pen, 16, 32, 32, 6);
    pen += 5;
  }
  browser.wait(pc, platform::WaitPoint::keyTest, 0);
  EXPECT_EQ(standIn.drawn.size(), 1U) << "the first frame";
  EXPECT_TRUE(standIn.texts.empty()) << "the text waits for the rest of the program";

  standIn.keysAfterASleep = {13};
  browser.wait(pc, platform::WaitPoint::keyRead, 0);
  EXPECT_EQ(standIn.texts, (std::vector<std::string>{"5 16 21 Keth\n"}));
  EXPECT_EQ(pc.keyboard.readByte(), 13);
}

// The page loads the data pack a file at a time: an open waits on the page for the file first, and
// then finds it, or finds that there is none, as it would in any other host.
TEST_F(BrowserHostTest, AFileIsAskedOfThePageBeforeItIsOpened) {
  const platform::MachineScope scope(pc);
  platform::DosFile file;
  EXPECT_EQ(platform::openFile(file, "NOSUCH\\FILE.TXT"), platform::dos_status::kPathNotFound);
  EXPECT_EQ(standIn.fetched, (std::vector<std::string>{"NOSUCH\\FILE.TXT"}));
}

// A whole run of the program on the browser host at a stand-in page whose person takes `script`.
struct PageRun {
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<std::vector<platform::TextRun>> runs;
  std::vector<std::string> lists;
  std::vector<std::string> articles;
};
PageRun runAtThePage(std::deque<StandInPage::Step> script, const std::filesystem::path& pack = VXL_RUN_DIR) {
  standIn = StandInPage{};
  standIn.steady = true;
  standIn.script = std::move(script);
  host::BrowserHost browser;
  platform::Pc pc{browser, platform::PcConfig{.currentDirectory = pack, .arguments = {"/P", "3"}}};
  standIn.pc = &pc;
  vxlorva::resetProgram();
  host::runProgram(pc, vxlorva::programBody);
  standIn.pc = nullptr;
  return {standIn.framesAtSteps, standIn.runsAtSteps, standIn.listsAtSteps, standIn.articles};
}

StandInPage::Step typed(const std::vector<std::string_view>& names) {
  StandInPage::Step step;
  for (const std::string_view name : names) {
    const formats::KeyStroke key = *host::namedKey(name);
    step.keys.push_back(key.character | key.scan << 8);
  }
  return step;
}
StandInPage::Step clicked(int code) { return {{}, code}; }

struct ListRow {
  bool selected = false;
  int code = 0;
  std::vector<int> tops;
  std::string text;
};
std::vector<ListRow> rowsOf(const std::string& list) {
  std::vector<ListRow> rows;
  std::istringstream lines(list);
  std::string line;
  std::getline(lines, line);  // the list's name
  while (std::getline(lines, line)) {
    ListRow row{line[0] == '*'};
    std::istringstream words(line.substr(1));
    std::string tops;
    words >> row.code >> tops;
    for (std::istringstream each(tops); std::getline(each, tops, ',');) row.tops.push_back(std::stoi(tops));
    std::getline(words, row.text);
    row.text = row.text.empty() ? "" : row.text.substr(1);
    rows.push_back(row);
  }
  return rows;
}

// The page's list of the index's rows says where the program drew each, wherever its keys took the
// window in a long volume (headings, hidden entries, an empty name and one wider than the screen,
// which wraps and pushes the rows below it down): down to the end, back to the top, a page at a
// time, and back from the viewer after it went on to the next entries.
TEST(BrowserHostRows, TheIndexRowsAreWhereTheProgramDrawsThem) {
  const testing_support::ScratchFolder pack("page-rows");
  std::filesystem::copy(VXL_RUN_DIR, pack.path(), std::filesystem::copy_options::recursive);
  std::string volume;
  for (int i = 0; i < 200; ++i) {
    if (i == 30) volume += "@" + std::string(75, 'W');
    else if (i == 31) volume += "@";
    else if (i % 17 == 5)
      volume +=
          "\x9C"
          "Part " +
          std::to_string(i);
    else if (i % 23 == 7) volume += "^Sealed " + std::to_string(i);
    else volume += "@Entry " + std::to_string(i);
    volume += "\r\nText " + std::to_string(i) + "\r\n";
  }
  testing_support::writeFile(pack.path() / "DATA/HIST.TXT", volume + "@End\r\n");
  std::deque<StandInPage::Step> script{typed({"Down", "Down", "Down", "Down", "Down", "Down", "Enter"})};
  for (const auto& keys : std::vector<std::vector<std::string_view>>{{"End"},
                                                                     {"Home"},
                                                                     {"PgDn", "PgDn", "PgDn"},
                                                                     {"Up", "Up"},
                                                                     {"PgUp"},
                                                                     {"PgDn"},
                                                                     {"Enter"},
                                                                     {"Right", "Right", "Right"},
                                                                     {"Esc"},
                                                                     {"End"},
                                                                     {"Up"},
                                                                     {"PgUp"},
                                                                     {"PgUp", "PgUp", "PgUp", "PgUp"},
                                                                     {"Up", "Up"},
                                                                     {"Esc"}}) {
    script.push_back(typed(keys));
  }
  const PageRun run = runAtThePage(script, pack.path());
  ASSERT_GE(run.lists.size(), 16U);
  int indexScreens = 0;
  bool wrapped = false;
  for (std::size_t step = 1; step < 16; ++step) {
    SCOPED_TRACE(step);
    const std::vector<ListRow> rows = rowsOf(run.lists[step]);
    if (rows.empty()) continue;  // the viewer
    ++indexScreens;
    std::size_t drawn = 0;
    for (const ListRow& row : rows) {
      EXPECT_EQ(row.code >> 16, 7) << "the volume's menu row";
      if (row.text.empty()) continue;
      const auto run437 = std::find_if(run.runs[step].begin(), run.runs[step].end(),
                                       [&](const platform::TextRun& r) { return r.x == 5 && r.y == row.tops[0]; });
      ASSERT_NE(run437, run.runs[step].end()) << row.text;
      EXPECT_EQ(row.text.rfind(host::runTextUtf8(*run437), 0), 0U) << row.text;
      ++drawn;
      // A wrapped name goes on at column 0 of the line below.
      for (std::size_t line = 1; line < row.tops.size(); ++line) {
        wrapped = true;
        EXPECT_NE(std::find_if(run.runs[step].begin(), run.runs[step].end(),
                               [&](const platform::TextRun& r) { return r.x == 0 && r.y == row.tops[line]; }),
                  run.runs[step].end());
      }
    }
    EXPECT_EQ(drawn, static_cast<std::size_t>(std::count_if(run.runs[step].begin(), run.runs[step].end(),
                                                            [](const platform::TextRun& r) { return r.x == 5; })));
  }
  EXPECT_GE(indexScreens, 12);
  EXPECT_TRUE(wrapped) << "the walk passed the wide name";
}

// Selections the program tells before the host has read the volumes (on the way to an address at
// the start, the page's reading aids wait for the rest of the program) still move the window: a
// way past the window and back up leaves the rows where the program drew them.
TEST(BrowserHostRows, TheRowsFollowTheSelectionsToldBeforeTheVolumesWereRead) {
  const auto catalogue = catalogue::Catalogue::read(VXL_RUN_DIR);
  const catalogue::Volume* history = catalogue.volumeAtRow(7);
  if (history == nullptr || !history->readable()) GTEST_SKIP() << "no data pack in " << VXL_RUN_DIR;
  StandInPage::Step into = typed({"Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
  StandInPage::Step past = typed({"PgDn", "PgDn", "PgDn", "PgDn", "Up"});
  into.whole = past.whole = false;
  const PageRun run = runAtThePage({into, past, StandInPage::Step{}, typed({"Up"})});
  ASSERT_EQ(run.lists.size(), 5U);
  for (const std::size_t step : {3U, 4U}) {
    SCOPED_TRACE(step);
    const std::vector<ListRow> rows = rowsOf(run.lists[step]);
    ASSERT_FALSE(rows.empty());
    std::size_t drawn = 0;
    for (const platform::TextRun& shown : run.runs[step]) {
      if (shown.x != 5) continue;
      const auto row = std::find_if(rows.begin(), rows.end(), [&](const ListRow& r) { return r.tops[0] == shown.y; });
      ASSERT_NE(row, rows.end()) << shown.y;
      EXPECT_EQ(row->text.rfind(host::runTextUtf8(shown), 0), 0U) << row->text;
      ++drawn;
    }
    EXPECT_GT(drawn, 20U);
  }
}

// A click on a menu row selects it and a second one opens it; so does a click on an index entry
// far below the selection, and each screen is the one the keys give when typed.
TEST(BrowserHostRows, AClickSelectsARowAndASecondOneOpensIt) {
  const auto catalogue = catalogue::Catalogue::read(VXL_RUN_DIR);
  const catalogue::Volume* volume = catalogue.volumeAtRow(3);
  if (volume == nullptr || !volume->readable()) GTEST_SKIP() << "no data pack in " << VXL_RUN_DIR;
  // The entry 20 rows below the opening selection, and the Downs a person types to it.
  const std::uint16_t target = volume->openingSelection + 20;
  std::vector<std::string_view> downs;
  for (std::uint16_t entry = volume->openingSelection + 1; entry <= target; ++entry) {
    ASSERT_FALSE(volume->entries[entry].kind == catalogue::EntryKind::heading &&
                 volume->entries[entry - 1].kind == catalogue::EntryKind::heading);
    if (volume->entries[entry].kind != catalogue::EntryKind::heading) downs.push_back("Down");
  }
  ASSERT_NE(volume->entries[target].kind, catalogue::EntryKind::heading);
  // Typed as a person types them, in two bursts (more than 15 at once would not all be kept).
  StandInPage::Step firstHalf;
  StandInPage::Step secondHalf;
  for (std::size_t i = 0; i < downs.size(); ++i)
    (i < downs.size() / 2 ? firstHalf : secondHalf).keys.push_back(typed({downs[i]}).keys[0]);

  const PageRun clicks = runAtThePage(
      {clicked(3), clicked(3), clicked(3 << 16 | target), clicked(3 << 16 | target), typed({"Esc"}), typed({"Esc"})});
  const PageRun keys = runAtThePage({typed({"Down", "Down"}), typed({"Enter"}), firstHalf, secondHalf, typed({"Enter"}),
                                     typed({"Esc"}), typed({"Esc"})});
  ASSERT_EQ(clicks.frames.size(), 7U);
  ASSERT_EQ(keys.frames.size(), 8U);
  for (const auto& [click, key] :
       std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}) {
    SCOPED_TRACE(click);
    EXPECT_TRUE(clicks.frames[click] == keys.frames[key]) << "the screen differs";
    EXPECT_EQ(clicks.lists[click], keys.lists[key]);
  }
  EXPECT_EQ(rowsOf(clicks.lists[1]).at(2).selected, true) << clicks.lists[1];
  EXPECT_EQ(clicks.articles.at(0), volume->entries[target].address + "|" + host::articleBody(volume->entries[target]));
  EXPECT_EQ(clicks.articles, keys.articles);
}

// A click counts only on its own screen and on a row the keys can select.
TEST(BrowserHostRows, AClickOnAHeadingOrOnAnotherScreenTypesNothing) {
  using Screen = formats::ReaderPlace::Screen;
  using catalogue::PathKey;
  constexpr std::string_view kVolume =
      "@Opening\r\n@First\r\nfirst\r\n\x9C"
      "Part A\r\n\x9C"
      "Part B\r\n@Second\r\ntwo\r\n@End\r\n";
  const catalogue::Volume volume = catalogue::readVolume(
      {reinterpret_cast<const std::uint8_t*>(kVolume.data()), kVolume.size()}, "v", "V.TXT", 1, "V");
  const formats::ReaderPlace menu{Screen::menu, 4, 0, 0, 0};
  const formats::ReaderPlace index{Screen::index, 1, 1, 0, 0};
  struct Case {
    host::ChosenRow row;
    formats::ReaderPlace place;
    std::optional<std::vector<PathKey>> keys;
  };
  for (const Case& c : std::vector<Case>{
           {{Screen::menu, 1, 0}, menu, std::vector<PathKey>(3, PathKey::up)},
           {{Screen::menu, 10, 0}, menu, std::vector<PathKey>(6, PathKey::down)},
           {{Screen::menu, 4, 0}, menu, std::vector<PathKey>{PathKey::enter}},
           {{Screen::menu, 4, 0}, index, std::nullopt},
           {{Screen::index, 1, 1}, menu, std::nullopt},
           {{Screen::index, 1, 1}, index, std::vector<PathKey>{PathKey::enter}},
           {{Screen::index, 1, 4}, index, std::vector<PathKey>{PathKey::pageDown}},  // one key over both headings
           {{Screen::index, 1, 2}, index, std::nullopt},                             // a heading
           {{Screen::index, 1, 5}, index, std::nullopt},                             // the closing line
           {{Screen::index, 1, 9}, index, std::nullopt},
           {{Screen::index, 2, 1}, index, std::nullopt},  // chosen in another volume's index
       }) {
    SCOPED_TRACE(testing::Message() << host::chosenRowCode(c.row) << " from " << c.place.entry);
    EXPECT_EQ(host::keysForChosenRow(c.row, c.place, &volume), c.keys);
    const std::optional<host::ChosenRow> back = host::chosenRowOf(host::chosenRowCode(c.row));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(host::chosenRowCode(*back), host::chosenRowCode(c.row));
  }
  for (const int code : {-1, 0, 11, 0xFFFF, 11 << 16, -(1 << 16)})
    EXPECT_EQ(host::chosenRowOf(code), std::nullopt) << code;
}

}  // namespace
