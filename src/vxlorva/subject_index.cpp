#include "vxlorva/subject_index.h"

#include <algorithm>
#include <utility>

#include "formats/index_selection.h"
#include "formats/line_table.h"
#include "lbm/font.h"
#include "platform/services.h"
#include "vxlorva/article_viewer.h"
#include "vxlorva/reference.h"
#include "vxlorva/shell.h"
#include "vxlorva/sound_effects.h"
#include "vxlorva/title_screen.h"

namespace vxlorva {

namespace {

constexpr std::uint16_t kNameColumn = 5;
constexpr std::uint16_t kFirstRowY = 8;
constexpr std::uint16_t kRowNameBytes = 75;
constexpr std::uint16_t kPassDelayMilliseconds = 20;
constexpr std::int16_t kPulseTop = 12;

bool isHeadingLine(std::int16_t line) {
  return isEntryLine(line) && lineMarker(static_cast<std::uint16_t>(line)) == kHeadingMarker;
}

// The colours of one row: a hidden entry is dimmed unless selected, a heading keeps its own
// colours even when selected, and the selection pulses.
void setRowColours(std::uint8_t marker, bool selected) {
  if (marker == kHiddenMarker && !selected) {
    lbm::col(100, 99);
  } else if (marker == kHeadingMarker) {
    lbm::col(179, 178);
  } else if (selected) {
    lbm::col(static_cast<std::uint16_t>(cteller + 32), static_cast<std::uint16_t>(cteller + 31));
  } else {
    lbm::col(lbm::kMainColour, lbm::kSecondColour);
  }
}

}  // namespace

std::optional<std::uint16_t> entryLineOf(std::uint16_t entry) {
  if (entry >= entryCount) return std::nullopt;
  return etab[entry];
}

void IndexPass::Up(std::int16_t b) {
  Playdot();
  for (std::int16_t step = 0; step < b; ++step) {
    const std::uint16_t from = choose;
    choose = selectionAbove(choose, [&](std::uint16_t) { return isHeadingLine(entryLineAbove(n)); });
    for (std::uint16_t moved = choose; moved < from; ++moved) n = entryLineAbove(n);
  }
}

void IndexPass::Down(std::int16_t b) {
  Playdot();
  for (std::int16_t step = 0; step < b; ++step) {
    const std::uint16_t from = choose;
    choose = selectionBelow(choose, subjects, [&](std::uint16_t) { return isHeadingLine(entryLineBelow(n)); });
    for (std::uint16_t moved = from; moved < choose; ++moved) n = entryLineBelow(n);
  }
}

// The rows are those of entries x to y - 1; the entries above the window are not walked, since
// only the last colour pair set before a row is drawn counts. The walk starts at the window's
// first row, or at the selection when it lies above the window (it still sets n), or at the last
// entry reached when the window lies below every entry (it still sets the colour pair).
void IndexPass::drawRows() {
  const int reach = std::min<int>(y, entryCount);
  k = static_cast<std::int16_t>(std::max(0, std::min({static_cast<int>(x), static_cast<int>(choose), reach - 1})));
  for (; k < reach; ++k) {
    const std::uint16_t line = etab[static_cast<std::size_t>(k)];
    const std::uint8_t marker = lineMarker(line);
    const bool selected = std::cmp_equal(k, choose);
    if (selected) n = static_cast<std::int16_t>(line);
    setRowColours(marker, selected);
    if (k >= x) {
      t = lineView(line, 1, kRowNameBytes);
      lbm::println(t);
    }
  }
  // Where the walk of the lines from line 0 would have stopped.
  i = static_cast<std::int16_t>(reach > 0 && reach == y ? etab[static_cast<std::size_t>(reach - 1)] + 1 : maxln);
}

void IndexPass::actOn(std::uint16_t code) {
  switch (code) {
    case key::kUp:
      Up(1);
      break;
    case key::kDown:
      Down(1);
      break;
    case key::kPgUp:
      if (pageUpJumpsToFirst(choose)) choose = firstSelection();
      else Up(kIndexPageSteps);
      break;
    case key::kPgDn:
      if (pageDownJumpsToLast(choose, subjects)) choose = lastSelection(subjects);
      else Down(kIndexPageSteps);
      break;
    case key::kHome:
      Playdot();
      choose = firstSelection();
      break;
    case key::kEnd:
      Playdot();
      choose = lastSelection(subjects);
      break;
    case key::kEsc:
      slutt = true;
      Playlong();
      break;
    case key::kEnter:
      Playlong();
      if (const auto line = entryLineOf(choose)) Vrael(static_cast<std::int16_t>(*line + 1));
      break;
    default:
      break;
  }
}

// The window keeps one row above and one below the selection; it stops with the closing entry
// line as its last row, or with entry 0 as its first row shown (x = -1).
void IndexPass::keepWindowAroundSelection() {
  load = keepWindowAround(choose, subjects, x, y);
  if (load) paintTitlePicture();
}

void Main() {
  IndexPass pass;
  if (Newfile) {
    pass.n = static_cast<std::int16_t>(entryLineOf(choose).value_or(0));
    pass.Down(1);
    Newfile = false;
  }
  lbm::xy(kNameColumn, kFirstRowY);
  pass.drawRows();
  platform::reportReaderPlace({.screen = formats::ReaderPlace::Screen::index, .menuRow = mainchoose, .entry = choose});
  platform::delay(kPassDelayMilliseconds);
  if (!platform::keyPressed()) return;
  tast = GetTast();
  pass.actOn(tast);
  pass.keepWindowAroundSelection();
}

void Cycle() {
  // A host whose user asked for less motion holds the pulse where it is.
  if (platform::selectionPulseHeld()) return;
  if (oppned) ++cteller;
  else --cteller;
  if (cteller == 1) oppned = true;
  if (cteller == kPulseTop) oppned = false;
}

}  // namespace vxlorva
