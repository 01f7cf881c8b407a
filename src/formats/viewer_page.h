// How the article viewer's scroll keys move its page: the body lines `first` to `last` (counted
// from 1) of an entry of `lines` body lines, 22 rows high. The viewer itself and every reader of a
// volume from outside the program (the catalogue, which finds the keys that bring a line into
// view) take the page from this function alone.
#pragma once

#include <cstdint>

namespace vxlorva {

inline constexpr std::int32_t kViewerPageRows = 22;
inline constexpr std::int32_t kViewerPageJump = 10;

enum class PageKey { up, down, pageUp, pageDown, home, end };

struct ViewerPage {
  std::int32_t first = 1;
  std::int32_t last = kViewerPageRows;  // may lie past the entry's last line
  friend constexpr bool operator==(const ViewerPage&, const ViewerPage&) = default;
};

struct PageStep {
  ViewerPage page;
  bool acts = false;   // false: the key does nothing at all (no sound, no redraw)
  bool sound = false;  // the step sound plays
};

// The page after one scroll key. Home and End always act and sound; PgUp sounds only when it
// stops the page at the top.
constexpr PageStep pageAfter(PageKey key, ViewerPage page, std::int32_t lines) {
  ViewerPage p = page;
  switch (key) {
    case PageKey::up:
      if (p.first <= 1) return {page, false, false};
      return {{p.first - 1, p.last - 1}, true, true};
    case PageKey::down:
      if (lines <= p.last) return {page, false, false};
      return {{p.first + 1, p.last + 1}, true, true};
    case PageKey::pageUp: {
      if (p.first <= 1) return {page, false, false};
      p = {p.first - kViewerPageJump, p.last - kViewerPageJump};
      if (p.first >= 1) return {p, true, false};
      p = {1, lines < kViewerPageRows ? lines : kViewerPageRows};
      return {p, true, true};
    }
    case PageKey::pageDown:
      if (lines <= p.last) return {page, false, false};
      p = {p.first + kViewerPageJump, p.last + kViewerPageJump};
      if (lines < p.last) p = {lines - (kViewerPageRows - 1) < 1 ? 1 : lines - (kViewerPageRows - 1), lines};
      return {p, true, true};
    case PageKey::home:
      return {{1, lines < kViewerPageRows ? lines : kViewerPageRows}, true, true};
    case PageKey::end:
      return {{lines - (kViewerPageRows - 1) < 1 ? 1 : lines - (kViewerPageRows - 1), lines}, true, true};
  }
  return {page, false, false};
}

}  // namespace vxlorva
