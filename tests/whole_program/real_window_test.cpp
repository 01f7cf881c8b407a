// The real binary in a real window on a virtual X display, in the data pack's folder: keys typed
// with xdotool reach it as from a keyboard, and the window, grabbed and sampled at each frame
// pixel's centre, shows exactly what a headless run's screenshot shows after the same keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/search.h"
#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"
#include "support/title_pack.h"
#include "support/x_display.h"
#include "terminal_session.h"

namespace {

using namespace std::chrono_literals;

const std::string kTitle = "VEXL: Lorva v1.2";

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    display = std::make_unique<window_testing::VirtualDisplay>(scratch.path());
    ASSERT_TRUE(display->up()) << "Xvfb did not start (./test installs it)";
  }

  testing_support::BinaryRun tool(const std::string& program, const std::vector<std::string>& arguments) {
    return testing_support::runBinary(program, arguments, scratch.path(), {display->environment()}, 20s);
  }

  void startProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{VXL_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    program = window_testing::Child(window_testing::startProcess(
        argv, runFolder, programEnvironment(), scratch.path() / "out.txt", scratch.path() / "err.txt"));
    ASSERT_NO_FATAL_FAILURE(findWindow());
  }

  void findWindow() {
    const auto found = tool("/usr/bin/xdotool", {"search", "--sync", "--name", kTitle});
    ASSERT_EQ(found.exitCode, 0) << "no window named " << kTitle << ": " << found.err;
    window = found.out.substr(0, found.out.find('\n'));
    // There is no window manager to give it the focus.
    tool("/usr/bin/xdotool", {"windowfocus", "--sync", window});
  }

  void typeKeys(const std::vector<std::string>& keys) { sendKeys("key", keys); }
  // A key that ends the program goes down only: its release would find the window gone.
  void pressLastKey(const std::string& key) { sendKeys("keydown", {key}); }

  void sendKeys(const std::string& command, const std::vector<std::string>& keys) {
    std::vector<std::string> arguments{command, "--window", window};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    const auto typed = tool("/usr/bin/xdotool", arguments);
    ASSERT_EQ(typed.exitCode, 0) << typed.out << typed.err;
  }

  // The window grabbed and brought down to 320 x 200 by taking each frame pixel at its centre.
  std::vector<std::uint8_t> grabFrame() {
    const auto shot = scratch.path() / "window.png";
    std::filesystem::remove(shot);
    if (tool("/usr/bin/import", {"-window", window, shot.string()}).exitCode != 0) return {};
    int width = 0;
    int height = 0;
    const auto grabbed = title_testing::readPngRgb(shot, &width, &height);
    if (grabbed.empty()) return {};
    std::vector<std::uint8_t> frame;
    for (int row = 0; row < 200; ++row) {
      const int wy = (2 * row + 1) * height / 400;
      for (int column = 0; column < 320; ++column) {
        const int wx = (2 * column + 1) * width / 640;
        const std::size_t at = (static_cast<std::size_t>(wy) * width + wx) * 3;
        frame.insert(frame.end(), grabbed.begin() + static_cast<std::ptrdiff_t>(at),
                     grabbed.begin() + static_cast<std::ptrdiff_t>(at + 3));
      }
    }
    return frame;
  }

  // The window shows `expected` within a few seconds (the program takes the keys in its own time).
  void expectWindowShows(const std::vector<std::uint8_t>& expected) { expectWindowShowsOneOf({expected}); }

  // The same for a screen that changes by itself, as the index does with its pulsing selection:
  // the window shows one of `phases` (a grab lands on any moment of the pulse).
  void expectWindowShowsOneOf(const std::vector<std::vector<std::uint8_t>>& phases) {
    ASSERT_FALSE(phases.empty());
    const auto shown = [&](const std::vector<std::uint8_t>& frame) {
      return std::find(phases.begin(), phases.end(), frame) != phases.end();
    };
    std::vector<std::uint8_t> frame;
    for (int attempt = 0; attempt < 50 && !shown(frame); ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(100ms);
      frame = grabFrame();
    }
    const std::vector<std::uint8_t>& expected = phases.front();
    ASSERT_EQ(frame.size(), expected.size());
    if (shown(frame)) return;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) differing += frame[i] != expected[i] ? 1 : 0;
    ADD_FAILURE() << differing << " of " << frame.size() << " colour components differ from the first of "
                  << phases.size() << " screens, and the frame is none of the others";
  }

  // `leave`: the keys after the shot that end the run from its screen. `picture` is "shot" for the
  // program's screen, "view" for the screen with the host's drawing over it.
  std::vector<std::uint8_t> headlessShot(const std::string& keys, const std::vector<std::string>& arguments,
                                         const std::string& leave = "Esc", const std::string& picture = "shot") {
    const auto shot = scratch.path() / "headless.png";
    std::vector<std::string> all{"--headless", "--keys", keys + " " + picture + ":" + shot.string() + " " + leave};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const auto run = testing_support::runBinary(VXL_BINARY, all, runFolder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return title_testing::readPngRgb(shot);
  }

  // The reader's state (its reading list, its last address) is kept in the test's own folder.
  std::vector<std::string> programEnvironment() const {
    return {display->environment(), "SDL_AUDIODRIVER=dummy", "XDG_STATE_HOME=" + stateHome().string()};
  }
  std::filesystem::path stateHome() const { return scratch.path() / "state-home"; }
  std::filesystem::path stateFolder() const { return stateHome() / "vxlorva"; }

  const std::filesystem::path runFolder = VXL_RUN_DIR;
  testing_support::ScratchFolder scratch{"window"};
  std::unique_ptr<window_testing::VirtualDisplay> display;
  window_testing::Child program;
  std::string window;
};

TEST_F(RealWindow, ShowsTheHeadlessPixelsAfterTheSameKeysAndLeavesOnEsc) {
  const auto atStart = headlessShot("", {"/P", "3"});
  const auto afterKeys = headlessShot("Down Down Down Up", {"/P", "3"});
  ASSERT_NE(atStart, afterKeys);

  ASSERT_NO_FATAL_FAILURE(startProgram({"/P", "3"}));
  const auto geometry = tool("/usr/bin/xdotool", {"getwindowgeometry", window});
  EXPECT_NE(geometry.out.find("960x720"), std::string::npos) << geometry.out;  // 320 x 240 at scale 3
  expectWindowShows(atStart);
  typeKeys({"Down", "Down", "Down", "Up"});
  expectWindowShows(afterKeys);

  pressLastKey("Escape");
  EXPECT_EQ(program.waitForExit(20s), 0);
}

// --open: the first screen the window shows is the entry, as headless; Esc goes back as ever.
TEST_F(RealWindow, OpensAnAddressOnItsFirstScreenAndEscGoesBackToTheIndex) {
  const std::vector<std::string> open{"--open", "vx4lorva/The Lance drive", "/P", "3"};
  const auto entry = headlessShot("", open, "Esc Esc Esc");
  // The index back from the entry at every step of its pulse: 20 ms a step, a round in well under
  // half a second.
  std::vector<std::vector<std::uint8_t>> index;
  for (int waited = 0; waited <= 500; waited += 20) {
    const auto phase = headlessShot("Esc wait:" + std::to_string(waited), open, "Esc Esc");
    if (std::find(index.begin(), index.end(), phase) == index.end()) index.push_back(phase);
  }
  ASSERT_GT(index.size(), 1U);
  ASSERT_EQ(std::find(index.begin(), index.end(), entry), index.end());

  ASSERT_NO_FATAL_FAILURE(startProgram(open));
  expectWindowShows(entry);
  typeKeys({"Escape"});
  expectWindowShowsOneOf(index);
  typeKeys({"Escape"});
  pressLastKey("Escape");
  EXPECT_EQ(program.waitForExit(20s), 0);
}

TEST_F(RealWindow, CtrlCInTheWindowIsCtrlBreak) {
  ASSERT_NO_FATAL_FAILURE(startProgram({"--scale", "2", "/NOSOUND"}));
  const auto geometry = tool("/usr/bin/xdotool", {"getwindowgeometry", window});
  EXPECT_NE(geometry.out.find("640x480"), std::string::npos) << geometry.out;
  pressLastKey("ctrl+c");
  EXPECT_EQ(program.waitForExit(20s), 255);
  std::ifstream out(scratch.path() / "out.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), "^C\n");
  std::ifstream err(scratch.path() / "err.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), {}), "");
}

// Ctrl+Shift+C in the viewer puts the whole entry on the clipboard, every line of it (more than
// the page shows) and its address, and the reader reads on; Ctrl+C still leaves.
TEST_F(RealWindow, CtrlShiftCCopiesTheWholeEntryInTheViewer) {
  const auto catalogue = catalogue::Catalogue::read(runFolder);
  const catalogue::Volume* first = catalogue.volumeAtRow(1);
  ASSERT_TRUE(first != nullptr && first->readable());
  const catalogue::Entry& entry = first->entries[first->openingSelection];
  ASSERT_NO_FATAL_FAILURE(startProgram({"/NOSOUND"}));
  typeKeys({"Return", "Return"});
  // The program takes the keys in its own time: the copy is tried until the viewer has the entry.
  std::string pasted;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (pasted.empty() && std::chrono::steady_clock::now() < deadline) {
    typeKeys({"ctrl+shift+c"});
    pasted = tool(VXL_CLIPBOARD_TEXT, {}).out;
    if (pasted.empty()) std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(pasted.rfind(catalogue::utf8Of(entry.name) + "\n\n" + catalogue::utf8Of(entry.lines.at(0)) + "\n", 0), 0U)
      << pasted;
  EXPECT_TRUE(pasted.ends_with("\n\n" + entry.address + "\n")) << pasted;
  std::size_t lines = 0;
  for (const char ch : pasted) lines += ch == '\n' ? 1 : 0;
  EXPECT_GE(lines, entry.lines.size()) << "every line of the entry";
  pressLastKey("ctrl+c");
  EXPECT_EQ(program.waitForExit(20s), 255);
}

// The search panel in the window: typed into, it shows what a headless run's view shows after the
// same keys (the panel is drawn over the program's screen, in the program's font); Enter opens the
// hit as --open does; Alt+Left and Alt+Right, and the mouse's back and forward buttons, go back
// and forward through the entries visited.
TEST_F(RealWindow, SearchTypedAndAHitOpenedThenBackAndForward) {
  const catalogue::Catalogue volumes = catalogue::Catalogue::read(runFolder);
  const catalogue::SearchIndex index(volumes);
  const std::string hit = index.search("lance drive", {.lastWordPrefix = true, .most = 1}).hits.at(0).address;
  const std::vector<std::string> picture{"/P", "3", "/NOSOUND"};
  const auto panel = headlessShot("ctrl+f l a n c e Space d r i v e", picture, "Esc Esc", "view");
  const auto opened = headlessShot("", {"--open", hit, "/P", "3", "/NOSOUND"}, "Esc Esc Esc");
  const auto next = headlessShot("Right", {"--open", hit, "/P", "3", "/NOSOUND"}, "Esc Esc Esc");
  ASSERT_NE(opened, next);

  ASSERT_NO_FATAL_FAILURE(startProgram(picture));
  expectWindowShows(headlessShot("", picture));
  typeKeys({"ctrl+f", "l", "a", "n", "c", "e", "space", "d", "r", "i", "v", "e"});
  expectWindowShows(panel);
  typeKeys({"Return"});
  // The words found are outlined until the next key; that key goes to the program.
  typeKeys({"Right"});
  expectWindowShows(next);
  typeKeys({"alt+Left"});
  expectWindowShows(opened);
  typeKeys({"alt+Right"});
  expectWindowShows(next);
  sendKeys("click", {"8"});  // the mouse's back button
  expectWindowShows(opened);
  sendKeys("click", {"9"});  // and forward
  expectWindowShows(next);
  typeKeys({"Escape", "Escape"});
  pressLastKey("Escape");
  EXPECT_EQ(program.waitForExit(20s), 0);
}

// A click on a cross-reference in the viewer opens what it names, as the headless run's click does.
TEST_F(RealWindow, AClickOnACrossReferenceOpensIt) {
  const std::vector<std::string> open{"--open", "vx1lorva/Noor Hadley", "/P", "3", "/NOSOUND"};
  const auto links = testing_support::runBinary(VXL_BINARY, {"--links", "vx1lorva/Noor Hadley"}, runFolder);
  const std::string first = links.out.substr(0, links.out.find('\n'));
  const std::string target = first.substr(first.rfind('\t') + 1);
  ASSERT_EQ(target.find(' '), std::string::npos) << links.out;
  const auto page = headlessShot("", open, "Esc Esc Esc");
  const auto opened = headlessShot("", {"--open", target, "/P", "3", "/NOSOUND"}, "Esc Esc Esc");
  // Tab chooses the first reference: where the headless view outlines it (above the short line at
  // the foot that says where it leads) is where to click.
  const auto chosen = headlessShot("Tab", open, "Esc Esc Esc", "view");
  int left = 320;
  int right = -1;
  int top = 200;
  int bottom = -1;
  for (int row = 0; row < 180; ++row) {
    for (int column = 0; column < 320; ++column) {
      const std::size_t at = (static_cast<std::size_t>(row) * 320 + column) * 3;
      if (chosen[at] == page[at] && chosen[at + 1] == page[at + 1] && chosen[at + 2] == page[at + 2]) continue;
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
  }
  ASSERT_GE(right, left) << "Tab outlined nothing";
  ASSERT_NO_FATAL_FAILURE(startProgram(open));
  expectWindowShows(page);
  // The window is 960 x 720: frame pixel (x, y) is shown from window pixel (3x, 3.6y).
  const int x = (left + right) / 2 * 3 + 1;
  const int y = ((top + bottom) / 2 * 36 + 5) / 10;
  sendKeys("mousemove", {std::to_string(x), std::to_string(y)});
  sendKeys("click", {"1"});
  expectWindowShows(opened);
  typeKeys({"Escape", "Escape"});
  pressLastKey("Escape");
  EXPECT_EQ(program.waitForExit(20s), 0);
}

// Ctrl+D keeps the entry read on the reading list, with a short line saying so; the next run's
// panel shows it before anything is typed, and Enter opens it. A damaged state file is named once
// on stderr, moved aside, and the window opens as ever.
TEST_F(RealWindow, TheReadingListAcrossTwoRunsAndADamagedStateFile) {
  const std::vector<std::string> picture{"/P", "3", "/NOSOUND"};
  const auto noted = headlessShot("Enter Enter ctrl+d", picture, "Esc Esc Esc", "view");
  ASSERT_NO_FATAL_FAILURE(startProgram(picture));
  typeKeys({"Return", "Return", "ctrl+d"});
  expectWindowShows(noted);
  typeKeys({"Escape", "Escape"});
  pressLastKey("Escape");
  ASSERT_EQ(program.waitForExit(20s), 0);
  const std::string kept = testing_support::fileText(stateFolder() / "state.txt");
  ASSERT_NE(kept.find("\nkeep "), std::string::npos) << kept;

  // What the next run shows, from a copy of the state, so that the window's run reads it as kept.
  const auto copy = scratch.path() / "state-copy";
  std::filesystem::copy(stateFolder(), copy);
  std::vector<std::string> withState{"--state-dir", copy.string()};
  withState.insert(withState.end(), picture.begin(), picture.end());
  const auto lists = headlessShot("ctrl+f", withState, "Esc Esc", "view");
  const auto entry = headlessShot("Enter Enter", picture, "Esc Esc Esc");
  ASSERT_NO_FATAL_FAILURE(startProgram(picture));
  typeKeys({"slash"});
  expectWindowShows(lists);
  typeKeys({"Return"});
  expectWindowShows(entry);
  typeKeys({"Escape", "Escape"});
  pressLastKey("Escape");
  ASSERT_EQ(program.waitForExit(20s), 0);

  testing_support::writeFile(stateFolder() / "state.txt", "not a state file\n");
  ASSERT_NO_FATAL_FAILURE(startProgram(picture));
  expectWindowShows(headlessShot("", picture));
  pressLastKey("Escape");
  ASSERT_EQ(program.waitForExit(20s), 0);
  const std::string said = testing_support::fileText(scratch.path() / "err.txt");
  EXPECT_NE(said.find("state.txt\" is damaged (line 1"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(testing_support::fileText(stateFolder() / "state.txt.corrupt"), "not a state file\n");
}

TEST_F(RealWindow, AScaleTooLargeForTheScreenGivesTheLargestThatFitsWithOneLineSayingSo) {
  display = std::make_unique<window_testing::VirtualDisplay>(scratch.path(), "800x700");
  ASSERT_TRUE(display->up());
  ASSERT_NO_FATAL_FAILURE(startProgram({"--scale", "5", "/NOSOUND"}));
  const auto geometry = tool("/usr/bin/xdotool", {"getwindowgeometry", window});
  EXPECT_NE(geometry.out.find("640x480"), std::string::npos) << geometry.out;  // 700 / 240: 2
  pressLastKey("Escape");
  EXPECT_EQ(program.waitForExit(20s), 0);
  std::ifstream err(scratch.path() / "err.txt");
  const std::string said(std::istreambuf_iterator<char>(err), {});
  EXPECT_EQ(said, "vxlorva: --scale 5 does not fit the screen's 800 x 700; the window opens at scale 2\n");
}

TEST_F(RealWindow, TheTerminalShowsTextModeWhileTheWindowIsOpenAndIsPutBackAfterwards) {
  const std::string command = window_testing::shellQuoted(VXL_BINARY) + " /NOSOUND";
  for (const bool leaveByCtrlC : {false, true}) {
    window_testing::TerminalSession terminal(command, runFolder, programEnvironment());
    ASSERT_NO_FATAL_FAILURE(findWindow());
    ASSERT_TRUE(terminal.waitFor("\u2592\u2592\u2592")) << terminal.screen();
    EXPECT_EQ(terminal.query("#{alternate_on} #{cursor_flag}"), "1 0");
    EXPECT_NE(terminal.screen(true).find("44m"), std::string::npos);  // on blue

    if (leaveByCtrlC) {
      terminal.type("C-c");  // at the terminal: SIGINT, which is Ctrl-Break too
      ASSERT_TRUE(terminal.waitFor("EXIT=255")) << terminal.screen();
      EXPECT_NE(terminal.screen().find("^C\nEXIT=255"), std::string::npos) << terminal.screen();
    } else {
      pressLastKey("Escape");
      ASSERT_TRUE(terminal.waitFor("EXIT=0")) << terminal.screen();
    }
    EXPECT_EQ(terminal.query("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_EQ(terminal.screen().find("\u2592"), std::string::npos);
  }
}

}  // namespace
