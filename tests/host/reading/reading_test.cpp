// What the hosts add for reading: an entry's whole text to copy, and what a screen reader is told
// after each key, on a small volume of our own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "host/reading/article_text.h"
#include "host/reading/reader_news.h"

namespace {

using formats::ReaderPlace;
using Screen = formats::ReaderPlace::Screen;

// A heading, three entries (the third hidden, with 30 lines), a second heading, one more entry,
// and the closing entry line.
catalogue::Catalogue fixture() {
  std::string text =
      "\x9C"
      "Arrivals\r\n@Leda Marchetti\r\nPilot of the \x9C"
      "5 run.\r\n\r\nBorn 2070.\r\n\r\n\r\n"
      "@Keth\r\nThe visitors.\r\n^Sealed file\r\n";
  for (int line = 1; line <= 30; ++line) text += "Line " + std::to_string(line) + "\r\n";
  text +=
      "\x9C"
      "Later\r\n@Aftermath\r\nQuiet.\r\n@End\r\n";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  return catalogue::Catalogue({catalogue::readVolume(bytes, "vx1lorva", "DATA\\VX1LORVA.TXT", 1, "First volume")});
}

ReaderPlace menu(std::uint16_t row) { return {Screen::menu, row, 0, 0, 0}; }
ReaderPlace index(std::uint16_t entry) { return {Screen::index, 1, entry, 0, 0}; }
ReaderPlace viewer(std::uint16_t entry, std::int32_t first) { return {Screen::viewer, 1, entry, first, first + 21}; }

TEST(ArticleText, TheNameEveryLineAndTheAddressWithoutTheBlankLinesAtTheEnd) {
  const auto catalogue = fixture();
  const catalogue::Entry& leda = catalogue.volumes()[0].entries[1];
  EXPECT_EQ(host::articleText(leda, "vx1lorva/Leda%20Marchetti"),
            "Leda Marchetti\n\nPilot of the \u00A35 run.\n\nBorn 2070.\n\nvx1lorva/Leda%20Marchetti\n");
  EXPECT_EQ(host::entryInViewer(catalogue, viewer(1, 1)), &leda);
  EXPECT_EQ(host::entryInViewer(catalogue, index(1)), nullptr);
  EXPECT_EQ(host::entryInViewer(catalogue, {Screen::viewer, 2, 1, 1, 22}), nullptr);  // no such volume
}

TEST(ReaderNews, EachKeyTellsWhatChangedAndNothingWhenNothingDid) {
  const auto catalogue = fixture();
  host::ReaderNews news(catalogue);
  const std::vector<platform::TextRun> soundOn{{5, 133, 241, 240, "SOUND IS ON", 0, 0}};
  const std::vector<platform::TextRun> soundOff{{5, 133, 241, 240, "SOUND IS OFF", 0, 0}};
  struct Step {
    ReaderPlace place;
    std::vector<platform::TextRun> runs;
    std::string said;
  };
  const std::vector<Step> steps{
      {menu(1), soundOn, "Topic menu: VEXL: First Contact/Orbital Siege Year, 2101, 1 of 10"},
      {menu(1), soundOn, ""},  // the same place again (a wait with no key): nothing
      {menu(9), soundOn, "Sound off or on, 9 of 10"},
      {menu(9), soundOff, "SOUND IS OFF"},
      {index(1), {}, "First volume, subject index: Leda Marchetti, 1 of 4"},
      {index(1), {}, ""},  // the pulse goes on
      {index(3), {}, "Sealed file, 3 of 4"},
      {index(4), {}, "Later, heading"},  // a heading selected (End can, on the last entry)
      {viewer(3, 1),
       {},
       "Sealed file\nLine 1\nLine 2\nLine 3\nLine 4\nLine 5\nLine 6\nLine 7\nLine 8\nLine 9\n"
       "Line 10\nLine 11\nLine 12\nLine 13\nLine 14\nLine 15\nLine 16\nLine 17\nLine 18\n"
       "Line 19\nLine 20\nLine 21\nLine 22"},
      {viewer(3, 2), {}, "Line 23"},  // Down: the one line that came into view
      {viewer(3, 9), {}, "Line 24\nLine 25\nLine 26\nLine 27\nLine 28\nLine 29\nLine 30"},  // past the end: none
      {viewer(3, 9), {}, ""},
      {viewer(1, 1), {}, "Leda Marchetti\nPilot of the \u00A35 run.\nBorn 2070."},  // Left: blank lines left out
      {index(1), {}, "First volume, subject index: Leda Marchetti, 1 of 4"},
      {menu(1), soundOn, "Topic menu: VEXL: First Contact/Orbital Siege Year, 2101, 1 of 10"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(news.at(steps[i].place, steps[i].runs), steps[i].said) << "step " << i;
  }
}

}  // namespace
