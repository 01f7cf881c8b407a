/*
 * Draws the search panel, the note line and the outlines onto the overlay, and tells which part of
 * the panel a pixel falls on. Drawing and hit test share the layout constants and the panel's
 * firstShown(), so a click finds the row that was drawn there. Nothing is kept between calls: the
 * panel is drawn from the state it has at that moment, backgrounds before the text that stands on
 * them.
 */
#include "host/session/panel_drawing.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "formats/glyph_tables.h"

namespace host {

namespace {

constexpr OverlayColour kBack{12, 14, 34, 250};
constexpr OverlayColour kEdge{110, 130, 200, 255};
constexpr OverlayColour kText{238, 238, 230, 255};
constexpr OverlayColour kShadow{16, 16, 36, 255};
constexpr OverlayColour kDim{156, 166, 200, 255};
constexpr OverlayColour kMark{255, 208, 96, 255};
constexpr OverlayColour kHeading{130, 196, 255, 255};
constexpr OverlayColour kChosenBack{44, 66, 148, 255};

// The panel's box and its parts, in frame pixels.
constexpr int kLeft = 6;
constexpr int kTop = 6;
constexpr int kWidth = 308;
constexpr int kHeight = 188;
constexpr int kTextLeft = 13;
constexpr int kQueryLeft = 42;
constexpr int kQueryTop = 11;
constexpr int kRowsTop = 26;
// Seven rows of 21 from 26 end at 173, above the status rule at 179; a change to the height or the
// row count must keep that room.
constexpr int kRowHeight = 21;
constexpr int kStatusTop = kTop + kHeight - 12;
constexpr int kRight = kLeft + kWidth - 6;

// `detail` from its start, or from a little before its first mark when that would not be seen.
std::size_t detailStart(const SearchPanel::Row& row, int width) {
  if (row.marks.empty()) return 0;
  const auto [offset, length] = row.marks.front();
  // The first mark ends within the width, so the text can start at its beginning.
  if (textWidth(std::string_view(row.detail).substr(0, offset + length)) <= width) return 0;
  // Up to 16 bytes of context stay before the mark, then the start moves back to a whole word: a
  // mark at 40 gives 24, and from there back to just after a space, or to 0 if there is none.
  std::size_t start = offset > 16 ? offset - 16 : 0;
  while (start > 0 && row.detail[start - 1] != ' ') --start;
  return start;
}

// The row's detail with its marked words in the mark colour, within `width`: "..." before it when
// it starts past its beginning, and after it when it is cut.
void drawDetail(Overlay& overlay, const OverlayText& text, const SearchPanel::Row& row, int x, int y, int width) {
  const std::size_t start = detailStart(row, width);
  const std::string_view detail = std::string_view(row.detail).substr(start);
  // The leading dots count towards the width too. When the text is cut, `end` moves left to leave
  // room for the closing dots.
  const bool cut = textWidth((start > 0 ? "..." : "") + std::string(detail)) > width;
  const int end = x + width - (cut ? textWidth("...") - 1 : 0);
  // Marks are offsets into the whole detail, while the loop below counts from `start`; hence
  // `start + i` there.
  const auto marked = [&](std::size_t at) {
    return std::any_of(row.marks.begin(), row.marks.end(),
                       [&](const auto& mark) { return at >= mark.first && at < mark.first + mark.second; });
  };
  int pen = start > 0 ? text.draw(overlay, "...", x, y, kDim, kShadow) : x;
  // Drawn one glyph at a time because the colour can change at any byte; the pen that draw()
  // returns carries the position on.
  for (std::size_t i = 0; i < detail.size(); ++i) {
    const std::string_view glyph = detail.substr(i, 1);
    if (cut && pen + textWidth(glyph) > end) break;
    pen = text.draw(overlay, glyph, pen, y, marked(start + i) ? kMark : kDim, kShadow);
  }
  if (cut) text.draw(overlay, "...", pen, y, kDim, kShadow);
}

void drawRow(Overlay& overlay, const OverlayText& text, const SearchPanel::Row& row, int y, bool chosen) {
  // One pixel less than the row height leaves a gap before the next row. It is filled first, as
  // the text goes on top.
  if (chosen) overlay.fill(kLeft + 2, y, kWidth - 4, kRowHeight - 1, kChosenBack);
  if (row.kind == SearchPanel::Row::Kind::heading) {
    text.draw(overlay, row.name, kTextLeft, y + 7, kHeading, kShadow);
    // The rule starts 4 pixels past the name and ends at kRight, however long the name is.
    overlay.fill(kTextLeft + textWidth(row.name) + 4, y + 11, kRight - kTextLeft - textWidth(row.name) - 4, 1, kEdge);
    return;
  }
  const int tagWidth = row.tag.empty() ? 0 : textWidth(row.tag) + 6;
  // The right side is reserved first and the name gets the rest: a kept row with a tag 30 wide
  // leaves 308 - 13 - 10 - 36 = 249.
  const int nameWidth = kRight - kTextLeft - (row.kept ? 10 : 0) - tagWidth;
  text.draw(overlay, fittedText(row.name, nameWidth), kTextLeft, y + 2, kText, kShadow);
  if (!row.tag.empty()) {
    text.draw(overlay, row.tag, kRight - (row.kept ? 10 : 0) - textWidth(row.tag), y + 2, kDim, kShadow);
  }
  if (row.kept) text.draw(overlay, "*", kRight - 6, y + 2, kMark, kShadow);
  drawDetail(overlay, text, row, kTextLeft + 6, y + 11, kRight - kTextLeft - 6);
}

}  // namespace

void drawPanel(Overlay& overlay, const OverlayText& text, const SearchPanel& panel) {
  overlay.fill(kLeft, kTop, kWidth, kHeight, kBack);
  overlay.outline(kLeft, kTop, kWidth, kHeight, kEdge);
  text.draw(overlay, "Find:", kTextLeft, kQueryTop, kDim, kShadow);
  const std::string query = fittedText(panel.query(), kRight - kQueryLeft - 4);
  const int pen = text.draw(overlay, query, kQueryLeft, kQueryTop, kText, kShadow);
  // With an empty query the cursor stands right at the pen, otherwise 2 pixels after the last
  // glyph.
  overlay.fill(pen + (query.empty() ? 0 : 2), kQueryTop - 1, 1, lbm::kGlyphHeight + 2, kMark);  // the cursor
  overlay.fill(kLeft + 1, kRowsTop - 4, kWidth - 2, 1, kEdge);

  const std::vector<SearchPanel::Row>& rows = panel.rows();
  const std::size_t first = panel.firstShown(kPanelRowsShown);
  // Stops at the end of the list or after seven rows, whichever comes first.
  for (std::size_t i = first; i < rows.size() && i < first + kPanelRowsShown; ++i) {
    drawRow(overlay, text, rows[i], kRowsTop + static_cast<int>(i - first) * kRowHeight, panel.chosen() == i);
  }
  if (rows.empty() && panel.query().empty()) {
    // Nothing kept and nothing read yet: what the panel is for.
    constexpr std::array<std::string_view, 4> kHelp{"Type words to find them in every volume;",
                                                    "Up and Down choose, Enter opens the entry.", "",
                                                    "Ctrl+D in an entry keeps it on the reading list."};
    for (std::size_t i = 0; i < kHelp.size(); ++i) {
      text.draw(overlay, kHelp[i], kTextLeft, kRowsTop + 8 + static_cast<int>(i) * 11, kDim, kShadow);
    }
  }
  overlay.fill(kLeft + 1, kStatusTop - 3, kWidth - 2, 1, kEdge);
  const std::string_view keys = rows.empty() ? "Esc: back" : "Enter: open   Esc: back";
  // The key hints are placed first, against the right edge; the status is then fitted into what
  // they leave, less a gap of 8.
  const int keysLeft = kRight - textWidth(keys);
  text.draw(overlay, keys, keysLeft, kStatusTop, kDim, kShadow);
  text.draw(overlay, fittedText(panel.status(), keysLeft - kTextLeft - 8), kTextLeft, kStatusTop, kText, kShadow);
}

PanelSpot panelSpotAt(const SearchPanel& panel, int x, int y) {
  // The right and bottom edges are exclusive: x from 6 to 313 and y from 6 to 193 are inside. The
  // default spot means outside.
  if (x < kLeft || y < kTop || x >= kLeft + kWidth || y >= kTop + kHeight) return {};
  const std::size_t first = panel.firstShown(kPanelRowsShown);
  if (y >= kRowsTop && y < kRowsTop + static_cast<int>(kPanelRowsShown) * kRowHeight) {
    // At y 70, (70 - 26) / 21 is 2, so the third row shown. Below the last row of a short list the
    // click counts as the panel.
    const std::size_t row = first + static_cast<std::size_t>((y - kRowsTop) / kRowHeight);
    if (row < panel.rows().size()) return PanelSpot{PanelSpot::Kind::row, row};
  }
  return PanelSpot{PanelSpot::Kind::panel, 0};
}

void drawNote(Overlay& overlay, const OverlayText& text, std::string_view cp437) {
  // The box adds 12 to the text's width, so even the longest line leaves 6 pixels free at each
  // side of the frame.
  const std::string line = fittedText(cp437, kFrameWidth - 24);
  const int width = textWidth(line) + 12;
  const int x = (kFrameWidth - width) / 2;
  constexpr int kNoteTop = kFrameHeight - 16;
  overlay.fill(x, kNoteTop, width, 13, kBack);
  overlay.outline(x, kNoteTop, width, 13, kEdge);
  text.draw(overlay, line, x + 6, kNoteTop + 3, kText, kShadow);
}

void drawOutlines(Overlay& overlay, const std::vector<ScreenBox>& boxes) {
  for (const ScreenBox& box : boxes) overlay.outline(box.x, box.y, box.width, box.height, kMark);
}

void drawChosenBox(Overlay& overlay, const ScreenBox& box) {
  overlay.outline(box.x, box.y, box.width, box.height, kHeading);
  // The second outline lies one pixel further out, over the margin that linkAt() also accepts.
  overlay.outline(box.x - 1, box.y - 1, box.width + 2, box.height + 2, kHeading);
}

}  // namespace host
