// The text the screen shows, as the program drew it: every glyph is told here where it is drawn,
// and glyphs drawn one after another along one pen line in one colour pair make a run. A host
// reads the runs to offer the screen's text (to copy it, find it, read it aloud); the program
// never reads them back, so they change nothing it does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/far_ptr.h"

namespace platform {

struct TextRun {
  std::uint16_t x = 0;  // the first glyph's top-left pixel
  std::uint16_t y = 0;
  std::uint8_t c = 0;  // the colour pair
  std::uint8_t c2 = 0;
  std::string text;         // one code page 437 byte for each glyph drawn
  std::uint16_t right = 0;  // one past the rightmost column a glyph of the run covers
  std::uint16_t pen = 0;    // where the run's next glyph would start
};

class TextLayer {
 public:
  // A glyph `width` columns wide was drawn at (x, y) in the pair (c, c2); the pen then moves to
  // x + width - 1. A width of 0 draws nothing but moves the pen all the same, so the run goes on.
  // A glyph that does not go on from the pen of the run drawn last starts a run; a run started
  // where another one started (a row drawn again in place, to recolour it) takes that one's place.
  // Told for every glyph of every text the program draws, so the common case (the next glyph of
  // the run drawn last) is inline.
  void glyph(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint8_t c, std::uint8_t c2,
             std::uint8_t width) {
    if (open_ == kNone || !goesOn(runs_[open_], x, y, c, c2)) startRun(x, y, c, c2);
    TextRun& run = runs_[open_];
    if (width > 0) {
      run.text += static_cast<char>(character);
      if (x + width > run.right) run.right = static_cast<std::uint16_t>(x + width);
    }
    run.pen = static_cast<std::uint16_t>(x + width - 1);
  }
  // The glyphs of `characters` drawn one after another from (x, y) in the pair (c, c2), each
  // `widths[character]` columns wide and started where the one before left the pen: the same as a
  // `glyph` for each, told at once.
  void glyphs(std::string_view characters, std::span<const std::uint8_t, 256> widths, std::uint16_t x, std::uint16_t y,
              std::uint8_t c, std::uint8_t c2);
  // The same as a `glyph` for each glyph of a row drawn again where its run is (a row redrawn in
  // place, unchanged): when the run at (x, y) in (c, c2) holds `text`, covers up to `right` and
  // has its pen at `pen`, it is opened again as the glyphs would open it, and true comes back;
  // otherwise nothing changes and the glyphs are to be told one by one. Only for glyphs that
  // follow each other along the row, none of width 0.
  bool reopen(std::string_view text, std::uint16_t x, std::uint16_t y, std::uint8_t c, std::uint8_t c2,
              std::uint16_t right, std::uint16_t pen);
  // The frame was painted over from its first pixel on, `pixels` of it (a picture decoded onto the
  // screen): the runs that start there are gone.
  void painted(std::uint32_t pixels);
  // The screen was cleared (a mode set): no text is left.
  void clear();

  // The runs that hold at least one glyph other than a space, top to bottom, then left to right.
  std::vector<TextRun> runs() const;

  // The program holds its font sheet (320 x 200, a byte a pixel) at `sheet` from now on, or none:
  // a host draws its own lines in the same glyphs.
  void fontSheetAt(std::optional<FarPtr> sheet) { fontSheet_ = sheet; }
  const std::optional<FarPtr>& fontSheet() const { return fontSheet_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<TextRun> runs_;
  std::size_t open_ = kNone;  // the run the next glyph may go on with
  std::optional<FarPtr> fontSheet_;

  static bool goesOn(const TextRun& run, std::uint16_t x, std::uint16_t y, std::uint8_t c, std::uint8_t c2) {
    return run.pen == x && run.y == y && run.c == c && run.c2 == c2;
  }
  // Opens an empty run at (x, y): the one that started there, or a new one.
  void startRun(std::uint16_t x, std::uint16_t y, std::uint8_t c, std::uint8_t c2);
};

}  // namespace platform
