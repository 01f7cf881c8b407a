#include "vxlorva/article_viewer.h"

#include <algorithm>
#include <utility>

#include "formats/line_table.h"
#include "formats/viewer_page.h"
#include "lbm/font.h"
#include "platform/services.h"
#include "platform/text_rules.h"
#include "vxlorva/reference.h"
#include "vxlorva/shell.h"
#include "vxlorva/sound_effects.h"
#include "vxlorva/title_screen.h"

namespace vxlorva {

namespace {

constexpr std::uint16_t kTitleBytes = 50;
constexpr std::uint16_t kTextColumn = 5;
constexpr std::uint16_t kTitleRow = 5;
constexpr std::uint16_t kFirstPageRow = 15;
constexpr std::uint16_t kRowHeight = 8;
constexpr std::int32_t kPageRows = kViewerPageRows;

constexpr PageKey pageKeyOf(std::uint16_t code) {
  switch (code) {
    case key::kUp:
      return PageKey::up;
    case key::kDown:
      return PageKey::down;
    case key::kPgUp:
      return PageKey::pageUp;
    case key::kPgDn:
      return PageKey::pageDown;
    case key::kHome:
      return PageKey::home;
    default:
      return PageKey::end;
  }
}
constexpr std::uint16_t kTitleColour = 91;
constexpr std::uint16_t kTitleColour2 = 90;

bool isOpenableLine(int line) {
  // The range check in isEntryLine comes first, so the narrowing cast only sees a valid line
  // number.
  return isEntryLine(line) && isOpenableMarker(lineMarker(static_cast<std::uint16_t>(line)));
}

}  // namespace

void ArticleView::redraw() {
  // The entry line sits just above the body; skipping one byte leaves out its marker.
  s = lineText(static_cast<std::uint16_t>(m - 1), 1, kTitleBytes);
  t = platform::upperCase(s);
  b1 = static_cast<std::uint16_t>(m);
  // Every entry that can be shown is followed by at least the closing entry line; the walk still
  // stops at the last line, so a body never runs past the line table.
  int end = m;
  while (end < maxln && !isEntryLine(end)) ++end;
  b2 = static_cast<std::uint16_t>(std::max(end, static_cast<int>(m)));
  c1 = static_cast<std::uint16_t>(b2 - b1);
  paintTitlePicture();
  lbm::xyc(kTextColumn, kTitleRow, kTitleColour, kTitleColour2);
  lbm::println(t);
  for (std::int32_t p = x; p <= y; ++p) {
    const std::int32_t r = p - x;
    if (p <= c1) {
      SkrivLinje(static_cast<std::uint16_t>(kFirstPageRow + kRowHeight * r), static_cast<std::uint16_t>(m + p - 1));
    }
  }
}

void ArticleView::nextthingue() {
  std::int32_t j = 0;
  // Starts at the entry line that ends the current body. Headings count in j too: from entry 4,
  // passing heading 5 to reach entry 6 gives j = 2.
  for (int line = b2; line < maxln; ++line) {
    if (isEntryLine(line)) ++j;
    if (choose + j >= subjects) return;  // the closing entry line stays out of reach
    if (isOpenableLine(line)) {
      choose = static_cast<std::uint16_t>(choose + j);
      m = static_cast<std::int16_t>(line + 1);
      x = 1;
      y = kPageRows;
      return;
    }
  }
}

void ArticleView::prevthingue() {
  std::int32_t j = 0;
  // m - 1 is the current entry's own line, so the walk up starts one above it.
  for (int line = m - 2;; --line) {
    if (isEntryLine(line)) ++j;
    if (line <= 1) return;  // an entry line on line 0 or 1 is never reached
    if (isOpenableLine(line)) {
      choose = static_cast<std::uint16_t>(choose - j);
      m = static_cast<std::int16_t>(line + 1);
      x = 1;
      y = kPageRows;
      return;
    }
  }
}

bool ArticleView::actOn(std::uint16_t code) {
  switch (code) {
    case key::kUp:
    case key::kDown:
    case key::kPgUp:
    case key::kPgDn:
    case key::kHome:
    case key::kEnd: {
      // The page's steps are the shared rule's (formats/viewer_page.h), which the catalogue's
      // key paths to a line take too.
      const PageStep step = pageAfter(pageKeyOf(code), ViewerPage{x, y}, c1);
      if (!step.acts) return true;
      x = step.page.first;
      y = step.page.last;
      if (step.sound) Playdot();
      break;
    }
    case key::kLeft:
      if (choose == 0) return true;
      prevthingue();
      Playdot();
      break;
    case key::kRight:
      if (choose >= subjects) return true;
      nextthingue();
      Playdot();
      break;
    case key::kEsc:
      tast = 0;
      Playlong();
      paintTitlePicture();
      return false;
    default:
      return true;
  }
  redraw();
  return true;
}

void Vrael(std::int16_t m) {
  ArticleView view;
  view.m = m;
  view.redraw();
  do {
    platform::reportReaderPlace({.screen = formats::ReaderPlace::Screen::viewer,
                                 .menuRow = mainchoose,
                                 .entry = choose,
                                 .firstLine = view.x,
                                 .lastLine = view.y});
    tast = GetTast();
  } while (view.actOn(tast));
}

void SkrivLinje(std::uint16_t i, std::uint16_t j) {
  // One drawer for the whole line: vraelprint's work, glyph by glyph, without taking the sheet and
  // the frame buffer again for every glyph.
  lbm::GlyphDrawer().drawRow(lineView(j, 0, kMaxVolumeBytes), kTextColumn, i, lbm::kMainColour, lbm::kSecondColour);
}

void vraelprint(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c, std::uint16_t c2) {
  lbm::GlyphDrawer().draw(character, x, y, c, c2);
}

}  // namespace vxlorva
