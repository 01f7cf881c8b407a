// The browser host against a stand-in page: only the frame rows that changed are drawn, and only in
// graphics mode; of a burst of keys larger than the BIOS buffer the keys that fit are kept and the
// rest lost, as in the window, and Ctrl-Break is pressed at once; a key read sleeps until a key
// comes and a delay for its time; a file the program opens is asked of the page first; the end is
// told with the console's text.
#include "host/browser/browser_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "host/browser/browser_keys.h"
#include "host/browser/browser_page.h"
#include "host/reading/article_text.h"
#include "platform/pc.h"
#include "platform/services.h"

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
};
StandInPage standIn;

}  // namespace

// The page's side, as the test sees it; in a browser these are web/page.js.
namespace host::page {
void setKeys(const std::string&, const std::string&) {}
void drawRows(const std::uint8_t*, int first, int count) { standIn.drawn.emplace_back(first, count); }
void sleep(int milliseconds) {
  standIn.sleeps.push_back(milliseconds);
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

}  // namespace
