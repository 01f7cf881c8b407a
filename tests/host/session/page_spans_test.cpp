// Words of an entry placed on the viewer's screen by the runs the program drew: the title in
// capitals, the page's lines in order (blank ones drew no run), none for lines off the page.
#include "host/session/page_spans.h"

#include <gtest/gtest.h>

#include "host/core/overlay/overlay_text.h"

namespace {

platform::TextRun run(std::uint16_t x, std::uint16_t y, std::string text) {
  platform::TextRun made;
  made.x = x;
  made.y = y;
  made.text = std::move(text);
  return made;
}

TEST(PageSpans, PlaceAnEntrysWordsWhereTheViewerDrewThem) {
  catalogue::Entry entry;
  entry.number = 7;
  entry.name = "The Lance";
  entry.lines = {"first line", "", "the lance line", "off the page"};
  const formats::ReaderPlace place{formats::ReaderPlace::Screen::viewer, 2, 7, 2, 3};
  // The page shows lines 2 and 3: line 2 is blank, so the runs are the title's and line 3's.
  const std::vector<platform::TextRun> runs{run(5, 5, "THE LANCE"), run(5, 23, "the lance line")};
  const std::vector<host::EntrySpan> spans{{0, 4, 5}, {3, 4, 5}, {1, 0, 5}, {4, 0, 3}, {3, 12, 9}};
  const std::vector<host::ScreenBox> boxes = host::spanBoxes(runs, place, entry, spans);
  ASSERT_EQ(boxes.size(), 2U);
  EXPECT_EQ(boxes[0], (host::ScreenBox{5 + host::textWidth("THE ") - 1, 5, host::textWidth("LANCE"), 8}));
  EXPECT_EQ(boxes[1], (host::ScreenBox{5 + host::textWidth("the ") - 1, 23, host::textWidth("lance"), 8}));

  formats::ReaderPlace another = place;
  another.entry = 8;
  EXPECT_TRUE(host::spanBoxes(runs, another, entry, spans).empty());
}

}  // namespace
