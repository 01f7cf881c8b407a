// The title screen in-process on a recording machine: the text layout and its colours, the
// selection, the sound switch, and how the screen is left. The frame is looked at each time the
// menu waits for a key.
#include "vxlorva/title_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/core/runner/program_runner.h"
#include "host/recording/recording_host.h"
#include "lbm/lbm.h"
#include "platform/pc.h"
#include "platform/services.h"
#include "support/title_pack.h"
#include "vxlorva/vxlorva.h"
#include "wav/wav.h"

namespace {

using title_testing::FontSheet;
using title_testing::TitlePack;

struct Screen {
  std::vector<std::uint8_t> frame;
  std::array<std::uint8_t, 768> dac;
  bool operator==(const Screen&) const = default;
};

// The browser state as the menu leaves it for the next volume.
struct BrowserState {
  std::uint16_t choose;
  std::int16_t x;
  std::int16_t y;
  bool Newfile;
  bool slutt;
  bool referenceHeld;
  bool operator==(const BrowserState&) const = default;
};

// Records the screen whenever the program waits for a key that has not come yet.
class MenuHost : public testing_support::RecordingHost {
 public:
  std::vector<Screen> screens;
  std::vector<std::size_t> clipsAtKeyReads;
  std::vector<BrowserState> states;

  void wait(platform::Pc& pc, platform::WaitPoint point, std::uint32_t milliseconds) override {
    if (point == platform::WaitPoint::keyRead && !pc.keyboard.keyWaiting()) {
      const auto frame = pc.memory.frameBuffer();
      screens.push_back(Screen{{frame.begin(), frame.end()}, pc.vga.dac()});
      clipsAtKeyReads.push_back(clips.size());
      states.push_back(
          BrowserState{vxlorva::choose, vxlorva::x, vxlorva::y, vxlorva::Newfile, vxlorva::slutt, vxlorva::helpHeld});
    }
    RecordingHost::wait(pc, point, milliseconds);
  }
};

struct MenuRun {
  int exitCode = -1;
  std::vector<Screen> screens;
  std::vector<std::size_t> clipsAtKeyReads;  // clips played before each key read
  std::vector<BrowserState> states;          // at each key read
  std::size_t clips = 0;
  std::string console;
  std::uint8_t modeAtEnd = 0;
  bool pictureHeldAtEnd = true;
  std::int32_t freeBefore = 0;  // the heap's largest free block before the title screen
  std::int32_t freeAfter = 0;
};

constexpr std::uint16_t kUp = 328;
constexpr std::uint16_t kDown = 336;
constexpr std::uint16_t kEnter = 13;
constexpr std::uint16_t kEsc = 27;

// Runs the program's start-up, then the title screen with `keys`; the run ends at the end of the
// keys (as Ctrl-Break) if the title screen has not returned by then.
MenuRun runTitleScreen(const TitlePack& pack, const std::vector<std::uint16_t>& keys, bool soundOn = true,
                       std::int16_t picture = 3) {
  MenuHost menuHost;
  for (std::uint16_t key : keys) menuHost.typeKeyCode(key);
  platform::Pc pc(menuHost, platform::PcConfig{pack.folder(), {}, platform::Heap::kDefaultBytes});
  MenuRun run;
  run.exitCode = host::runProgram(pc, [&] {
    vxlorva::resetProgram();
    lbm::startUp();
    wav::startUp();
    vxlorva::sound = soundOn;
    vxlorva::pic = picture;
    run.freeBefore = platform::maxAvail();
    vxlorva::Starttxt();
    run.freeAfter = platform::maxAvail();
    run.modeAtEnd = pc.vga.mode();
    run.pictureHeldAtEnd = lbm::pictureHeld;
    platform::halt(0);
  });
  run.screens = menuHost.screens;
  run.clipsAtKeyReads = menuHost.clipsAtKeyReads;
  run.states = menuHost.states;
  run.clips = menuHost.clips.size();
  run.console = menuHost.console;
  return run;
}

std::uint8_t pixel(const Screen& screen, int column, int row) { return screen.frame[row * 320 + column]; }

// The first column of `row` drawn in `colour`, if any.
std::optional<int> firstColumnIn(const Screen& screen, int row, std::uint8_t colour) {
  for (int column = 0; column < 320; ++column) {
    if (pixel(screen, column, row) == colour) return column;
  }
  return std::nullopt;
}

bool rowHasText(const Screen& screen, int top) {
  for (int row = top; row < top + 8; ++row) {
    if (firstColumnIn(screen, row, title_testing::kMenuColour) ||
        firstColumnIn(screen, row, title_testing::kSelectedColour)) {
      return true;
    }
  }
  return false;
}

TEST(TitleScreen, SeventeenLinesAtTheirPlacesWithTheSelectedRowInItsOwnColours) {
  TitlePack pack;
  const MenuRun run = runTitleScreen(pack, {kEsc});
  ASSERT_EQ(run.screens.size(), 1U);
  const Screen& menu = run.screens[0];

  // The title line at 115, 5; every other line at column 5, eight rows apart.
  EXPECT_EQ(firstColumnIn(menu, 5, title_testing::kMenuColour), 115);
  EXPECT_EQ(firstColumnIn(menu, 12, title_testing::kMenuColour), 115);
  for (int top : {21, 29}) EXPECT_EQ(firstColumnIn(menu, top, title_testing::kMenuColour), 5) << top;
  for (int top : {13, 37, 125}) EXPECT_FALSE(rowHasText(menu, top)) << "empty line at " << top;
  EXPECT_EQ(firstColumnIn(menu, 45, title_testing::kSelectedColour), 5);  // row 1, selected
  EXPECT_EQ(firstColumnIn(menu, 52, title_testing::kSelectedColour), 5);
  EXPECT_FALSE(firstColumnIn(menu, 45, title_testing::kMenuColour));
  for (int k = 2; k <= 10; ++k) {
    const int top = 37 + 8 * k;
    EXPECT_EQ(firstColumnIn(menu, top, title_testing::kMenuColour), 5) << "row " << k;
    EXPECT_FALSE(firstColumnIn(menu, top, title_testing::kSelectedColour)) << "row " << k;
  }
  EXPECT_EQ(firstColumnIn(menu, 133, title_testing::kMenuColour), 5);  // "SOUND IS ON"
  EXPECT_FALSE(rowHasText(menu, 141));
  // Nothing above the title line.
  for (int row = 0; row < 5; ++row) {
    EXPECT_FALSE(firstColumnIn(menu, row, title_testing::kMenuColour)) << row;
    EXPECT_FALSE(firstColumnIn(menu, row, title_testing::kSelectedColour)) << row;
  }
}

TEST(TitleScreen, UpAndDownMoveTheSelectionAndStopAtTheEndsWithTheStepSoundStillPlayed) {
  TitlePack pack;
  pack.writeClips();
  std::vector<std::uint16_t> keys{kDown, kUp, kUp};
  for (int i = 0; i < 9; ++i) keys.push_back(kDown);
  keys.push_back(kDown);
  keys.push_back(kEsc);
  const MenuRun run = runTitleScreen(pack, keys);
  ASSERT_EQ(run.screens.size(), keys.size());
  const auto selectedRow = [&](std::size_t screen) {
    for (int k = 1; k <= 10; ++k) {
      if (firstColumnIn(run.screens[screen], 37 + 8 * k, title_testing::kSelectedColour)) return k;
    }
    return 0;
  };
  EXPECT_EQ(selectedRow(0), 1);
  EXPECT_EQ(selectedRow(1), 2);               // Down
  EXPECT_EQ(selectedRow(2), 1);               // Up
  EXPECT_EQ(run.screens[3], run.screens[2]);  // Up on row 1: the very same screen
  EXPECT_EQ(selectedRow(12), 10);
  EXPECT_EQ(run.screens[13], run.screens[12]);  // Down on row 10
  // One step sound for every Up and Down, at the ends too; none for Esc.
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) EXPECT_EQ(run.clipsAtKeyReads[i + 1], i + 1) << i;
  EXPECT_EQ(run.clips, keys.size() - 1);
  EXPECT_EQ(run.exitCode, 0);
}

TEST(TitleScreen, OtherKeysChangeNothing) {
  TitlePack pack;
  const MenuRun run = runTitleScreen(pack, {'a', 256 + 71, 256 + 73, ' ', kEsc}, false);
  ASSERT_EQ(run.screens.size(), 5U);
  for (std::size_t i = 1; i < run.screens.size(); ++i) EXPECT_EQ(run.screens[i], run.screens[0]) << i;
  EXPECT_EQ(run.exitCode, 0);
}

std::vector<std::uint16_t> downTo(int row, std::vector<std::uint16_t> then) {
  std::vector<std::uint16_t> keys(static_cast<std::size_t>(row - 1), kDown);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

TEST(TitleScreen, TheSoundRowSwitchesSilentlyAndTheNewWordNeverLandsOnTheOld) {
  TitlePack pack;
  pack.writeClips();
  const MenuRun toggled = runTitleScreen(pack, downTo(9, {kEnter, kEnter, kDown, kEsc}));
  ASSERT_EQ(toggled.screens.size(), 12U);
  const Screen& on = toggled.screens[8];
  const Screen& off = toggled.screens[9];
  const Screen& onAgain = toggled.screens[10];

  // Switched off, the screen is exactly that of a run that started with sound off.
  const MenuRun startedOff = runTitleScreen(pack, downTo(9, {kEsc}), false);
  ASSERT_EQ(startedOff.screens.size(), 9U);
  EXPECT_EQ(off, startedOff.screens[8]);
  EXPECT_NE(off, on);
  EXPECT_EQ(onAgain, on);

  // Eight step sounds, none for either Enter, then the step sound is heard again.
  EXPECT_EQ(toggled.clipsAtKeyReads[8], 8U);
  EXPECT_EQ(toggled.clipsAtKeyReads[10], 8U);
  EXPECT_EQ(toggled.clips, 9U);
  // Switched off, Down is silent.
  EXPECT_EQ(startedOff.clips, 0U);
}

TEST(TitleScreen, BackFromAVolumeTheMenuIsAsBeforeWithThatRowStillSelected) {
  TitlePack pack;
  pack.writeVolumes();
  // Row 3 opened; Esc at the index's first key test goes back.
  const MenuRun run = runTitleScreen(pack, {kDown, kDown, kEnter, kEsc, kEsc}, false);
  EXPECT_EQ(run.exitCode, 0) << run.console;
  ASSERT_EQ(run.screens.size(), 4U);  // three menu keys, then the menu again
  EXPECT_EQ(run.screens[3], run.screens[2]);
  const BrowserState fresh{vxlorva::kNoVolumeOpened, 0, 23, true, false, false};
  EXPECT_EQ(run.states[0], fresh);
  EXPECT_EQ(run.states[3], fresh);  // and the volume's buffer is given back
}

TEST(TitleScreen, EscAndTheExitRowLeaveInTextModeWithThePictureGivenBack) {
  TitlePack pack;
  for (const auto& keys : {std::vector<std::uint16_t>{kEsc}, downTo(10, {kEnter})}) {
    const MenuRun run = runTitleScreen(pack, keys, false);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.modeAtEnd, 3);
    EXPECT_FALSE(run.pictureHeldAtEnd);
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.freeAfter, run.freeBefore);  // the picture buffer is back
  }
}

TEST(TitleScreen, ARefusedTitlePictureLeavesAPlainBlackScreenThatStillWorks) {
  TitlePack pack;
  pack.write("lbm\\9.lbm", std::string("FORM\0\0\0\x1CILBMBMHD\0\0\0\x14", 20) + std::string(20, '\0'));
  const MenuRun run = runTitleScreen(pack, downTo(9, {kEnter, kEnter, kEsc}), false);
  ASSERT_EQ(run.exitCode, 0) << run.console;
  ASSERT_EQ(run.screens.size(), 11U);
  const Screen& menu = run.screens[0];
  EXPECT_EQ(menu.dac[0] + menu.dac[1] + menu.dac[2], 0);
  for (std::size_t i = 0; i < menu.frame.size(); ++i) {
    const std::uint8_t value = menu.frame[i];
    ASSERT_TRUE(value == 0 || value == title_testing::kMenuColour || value == title_testing::kSelectedColour) << i;
  }
  EXPECT_EQ(run.screens[10], run.screens[8]);  // OFF and back ON: no remains of OFF
  EXPECT_NE(run.screens[9], run.screens[8]);
  EXPECT_EQ(run.modeAtEnd, 3);
}

}  // namespace
