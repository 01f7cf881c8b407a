/*
 * Gathers drawn glyphs into runs, held in the order their places were first used, with open_ as
 * the index of the run the next glyph may extend. A glyph that does not fit the open run goes
 * through startRun, while reopen only moves open_ to an identical run. Painting and clearing drop
 * runs and close the open one; runs() hands out a filtered, sorted copy.
 */
#include "platform/text_layer.h"

#include <algorithm>
#include <tuple>

namespace platform {

namespace {
constexpr std::uint32_t kScreenWidth = 320;
}  // namespace

void TextLayer::startRun(std::uint16_t x, std::uint16_t y, std::uint8_t c, std::uint8_t c2) {
  // Only the place is compared, not the colours, so a recoloured row reuses its entry and keeps
  // its position in the vector.
  const auto same =
      std::find_if(runs_.begin(), runs_.end(), [&](const TextRun& run) { return run.x == x && run.y == y; });
  if (same == runs_.end()) {
    runs_.push_back(TextRun{});
    open_ = runs_.size() - 1;
  } else {
    open_ = static_cast<std::size_t>(same - runs_.begin());
  }
  TextRun& run = runs_[open_];
  run.x = x;
  run.y = y;
  run.c = c;
  run.c2 = c2;
  run.text.clear();
  run.right = x;
  run.pen = x;
}

void TextLayer::glyphs(std::string_view characters, std::span<const std::uint8_t, 256> widths, std::uint16_t x,
                       std::uint16_t y, std::uint8_t c, std::uint8_t c2) {
  if (characters.empty()) return;
  if (open_ == kNone || !goesOn(runs_[open_], x, y, c, c2)) startRun(x, y, c, c2);
  // Each glyph after the first starts at the pen, so it goes on with the same run.
  TextRun& run = runs_[open_];
  std::uint16_t pen = x;
  for (const char character : characters) {
    const std::uint8_t width = widths[static_cast<std::uint8_t>(character)];
    if (width > 0) {
      run.text += character;
      // The right edge only grows, because a glyph of width 0 or 1 does not advance the pen.
      if (pen + width > run.right) run.right = static_cast<std::uint16_t>(pen + width);
    }
    // Neighbours share a column: from x = 10, widths 8 and 6 put the pen at 17, then 22, and the
    // right edge at 18, then 23.
    pen = static_cast<std::uint16_t>(pen + width - 1);
  }
  run.pen = pen;
}

bool TextLayer::reopen(std::string_view text, std::uint16_t x, std::uint16_t y, std::uint8_t c, std::uint8_t c2,
                       std::uint16_t right, std::uint16_t pen) {
  // A glyph that goes on from the open run would not start one.
  if (text.empty() || (open_ != kNone && goesOn(runs_[open_], x, y, c, c2))) return false;
  // At most one run starts at any place; rows drawn top to bottom are found one after another.
  const std::size_t next = open_ == kNone ? 0 : open_ + 1;
  const auto startsHere = [&](const TextRun& run) { return run.x == x && run.y == y; };
  // With run 2 open, run 3 is tried first, and the full search runs only if it starts elsewhere.
  const auto same = next < runs_.size() && startsHere(runs_[next])
                        ? runs_.begin() + static_cast<std::ptrdiff_t>(next)
                        : std::find_if(runs_.begin(), runs_.end(), startsHere);
  // The right edge and pen are compared too, since equal text drawn with other widths would end
  // elsewhere.
  if (same == runs_.end() || same->c != c || same->c2 != c2 || same->right != right || same->pen != pen ||
      same->text != text) {
    return false;
  }
  open_ = static_cast<std::size_t>(same - runs_.begin());
  return true;
}

void TextLayer::painted(std::uint32_t pixels) {
  // A run is judged by its first pixel alone: 6400 pixels remove a run at (319, 19), index 6399,
  // but keep one at (0, 20).
  std::erase_if(runs_, [&](const TextRun& run) { return run.x + kScreenWidth * run.y < pixels; });
  // Erasing shifts the indices, so the old one could name another run.
  open_ = kNone;
}

void TextLayer::clear() {
  runs_.clear();
  open_ = kNone;
}

std::vector<TextRun> TextLayer::runs() const {
  std::vector<TextRun> shown;
  for (const TextRun& run : runs_) {
    // Runs left empty by zero-width glyphs are dropped here as well.
    if (run.text.find_first_not_of(' ') != std::string::npos) shown.push_back(run);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const TextRun& a, const TextRun& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
  return shown;
}

}  // namespace platform
