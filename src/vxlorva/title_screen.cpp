/*
 * Runs the program as one outer loop: a round shows the menu until a volume is opened or the user
 * leaves, then runs that volume's index until it is left. The parts work through shared program
 * state: the key handler changes mainchoose, sound, choose and slutt, and the loops read the last
 * two to decide what comes next. slutt ends whichever inner loop is running, so each round must
 * begin by clearing it.
 */
#include "vxlorva/title_screen.h"

#include <string>

#include "formats/data_pack.h"
#include "formats/index_selection.h"
#include "lbm/font.h"
#include "lbm/picture_loader.h"
#include "lbm/screen.h"
#include "platform/services.h"
#include "platform/vga.h"
#include "vxlorva/reference.h"
#include "vxlorva/shell.h"
#include "vxlorva/sound_effects.h"
#include "vxlorva/subject_index.h"

namespace vxlorva {

namespace {

constexpr auto kPictureCount = static_cast<std::int16_t>(formats::kTitlePictures.size());

constexpr std::uint16_t kTextColour = lbm::kMainColour;
constexpr std::uint16_t kTextSecondColour = lbm::kSecondColour;
constexpr std::uint16_t kSelectedColour = 97;
constexpr std::uint16_t kSelectedSecondColour = 96;
constexpr std::uint16_t kTitleColumn = 115;
constexpr std::uint16_t kTitleRow = 5;

// The selection stops at the first and last row instead of wrapping round; the step sound is
// played even when it cannot move.
void actOnMenuKey(std::uint16_t key) {
  switch (key) {
    case key::kUp:
      Playdot();
      if (mainchoose > 1) --mainchoose;
      break;
    case key::kDown:
      Playdot();
      if (mainchoose < formats::noptions) ++mainchoose;
      break;
    case key::kEnter:
      if (mainchoose < formats::kSoundRow) {
        Playlong();
        choose = 0;
        Init(formats::volumeFiles[mainchoose]);
      } else if (mainchoose == formats::kSoundRow) {
        sound = !sound;
        // "ON" and "OFF" differ in width; the old word goes before the new one is drawn.
        paintTitlePicture();
      } else {
        slutt = true;
      }
      break;
    case key::kEsc:
      slutt = true;
      break;
    default:
      break;
  }
}

}  // namespace

void drawMenu() {
  lbm::xyc(kTitleColumn, kTitleRow, kTextColour, kTextSecondColour);
  lbm::println(formats::kTitleLine);
  lbm::println("");
  lbm::println("Updated as of end of the alien war which began year 2176");
  lbm::println("Select Option");
  lbm::println("");
  for (std::uint16_t row = 1; row <= formats::noptions; ++row) {
    if (row == mainchoose) lbm::col(kSelectedColour, kSelectedSecondColour);
    lbm::println(formats::options[row]);
    if (row == mainchoose) lbm::col(kTextColour, kTextSecondColour);
  }
  lbm::println("");
  lbm::print("SOUND IS ");
  lbm::println(sound ? "ON" : "OFF");
}

void paintTitlePicture() {
  if (lbm::pictureHeld) {
    lbm::loadlbm("", lbm::kShowKept);
    return;
  }
  lbm::Setmode(lbm::kGraphicsMode);
  // After a write index of 0 the DAC takes three data bytes as red, green and blue, so three zeros
  // make colour 0 black.
  platform::portOut(platform::Vga::kDacWriteIndexPort, 0);
  for (int component = 0; component < 3; ++component) platform::portOut(platform::Vga::kDacDataPort, 0);
}

void Starttxt() {
  platform::randomize();
  cteller = 1;
  oppned = true;
  Cls();
  lbm::Setmode(lbm::kGraphicsMode);
  // A picture number already in range is kept, and one outside it is replaced by a random one.
  // Numbers count from 1, hence the - 1 at the table.
  if (pic < 1 || pic > kPictureCount) pic = static_cast<std::int16_t>(platform::random(kPictureCount) + 1);
  lbm::loadlbm(formats::kTitlePictures[static_cast<std::size_t>(pic - 1)], lbm::kShowAndKeep);
  // Set before the loop and not inside it, so coming back from a volume does not move the
  // selection to the first row.
  mainchoose = 1;

  for (;;) {
    choose = kNoVolumeOpened;
    x = kIndexOpeningTop;
    y = kIndexRowsShown;
    slutt = false;
    Newfile = true;
    // For whoever watches a long run: memory that is never given back shows here, visit by visit.
    platform::debugTrace("menu maxavail=" + std::to_string(platform::maxAvail()));
    paintTitlePicture();
    do {
      drawMenu();
      platform::reportReaderPlace({.screen = formats::ReaderPlace::Screen::menu, .menuRow = mainchoose});
      tast = GetTast();
      actOnMenuKey(tast);
    } while (!slutt && choose == kNoVolumeOpened);
    paintTitlePicture();
    // Leaving from the menu skips the index loop and releaseReference, which belong to an opened
    // volume.
    if (slutt) break;

    do {
      Main();
      Cycle();
    } while (!slutt);
    releaseReference();
  }

  lbm::lbmfreemem();
  lbm::Setmode(lbm::kTextMode);
}

}  // namespace vxlorva
