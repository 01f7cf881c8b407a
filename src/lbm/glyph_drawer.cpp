#include "lbm/glyph_drawer.h"

#include <bit>
#include <cstring>
#include <memory>

#include "formats/glyph_tables.h"
#include "lbm/font.h"
#include "lbm/screen.h"
#include "platform/services.h"

namespace lbm {

namespace {
constexpr std::uint16_t kShownBytes = kScreenWidth * kScreenHeight;
}  // namespace

std::uint8_t glyphColour(std::uint8_t sheetValue, std::uint16_t c, std::uint16_t c2) {
  if (sheetValue == kSecondColour) return static_cast<std::uint8_t>(c2);
  if (sheetValue >= kMainColour && sheetValue <= kLastShade) {
    return static_cast<std::uint8_t>(c + (sheetValue - kMainColour));
  }
  return sheetValue;
}

GlyphDrawer::GlyphDrawer() {
  // Without a sheet nothing is drawn, so the frame buffer is not needed either.
  if (!fontHeld) return;
  sheet_ = platform::memoryBytes(font, kFontSheetBytes);
  frame_ = platform::memoryBytes(platform::FarPtr{platform::kVideoSegment, 0}, kShownBytes);
  text_ = &platform::screenText();
  // Default-initialised, not value-initialised: the cells are left unset until made.
  if (!glyphCells) glyphCells = std::unique_ptr<GlyphCells>(new GlyphCells);
  cells_ = glyphCells.get();
}

namespace {

// Eight bytes of each of two glyph rows side by side: a row is at most eight columns wide, so a
// glyph is drawn as four of these, each sheet row mapped through the colour pair and merged into
// the frame under a mask of its drawn pixels, with no test per pixel.
using TwoRows = std::uint8_t __attribute__((vector_size(16)));
constexpr std::uint32_t kRowBytes = 8;
// The two rows are put together as two 64-bit words, so that they go straight into one register
// rather than through memory.
using TwoWords = std::uint64_t __attribute__((vector_size(16)));

constexpr std::uint8_t widestGlyph() {
  std::uint8_t widest = 0;
  for (const std::uint8_t width : fbredde) widest = width > widest ? width : widest;
  return widest;
}
static_assert(widestGlyph() <= kRowBytes, "a glyph row fits the eight bytes drawn at once");

static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

std::uint64_t word(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  std::memcpy(&value, bytes, kRowBytes);
  return value;
}

TwoRows loadTwoRows(const std::uint8_t* first, const std::uint8_t* second) {
  const TwoWords words{word(first), word(second)};
  return reinterpret_cast<TwoRows>(words);
}

void storeTwoRows(const TwoRows& rows, std::uint8_t* first, std::uint8_t* second) {
  const auto words = reinterpret_cast<TwoWords>(rows);
  const std::uint64_t low = words[0];
  const std::uint64_t high = words[1];
  std::memcpy(first, &low, kRowBytes);
  std::memcpy(second, &high, kRowBytes);
}

}  // namespace

void GlyphDrawer::tell(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c,
                       std::uint16_t c2) const {
  if (sheet_.empty()) return;
  text_->glyph(character, x, y, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c2), fbredde[character]);
}

void GlyphDrawer::draw(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c,
                       std::uint16_t c2) const {
  if (sheet_.empty()) return;
  text_->glyph(character, x, y, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c2), fbredde[character]);
  paint(character, x, y, c, c2);
}

void GlyphDrawer::drawRow(std::string_view text, std::uint16_t x, std::uint16_t y, std::uint16_t c,
                          std::uint16_t c2) const {
  if (sheet_.empty()) return;
  text_->glyphs(text, fbredde, x, y, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c2));
  std::uint16_t pen = x;
  for (const char byte : text) {
    const auto character = static_cast<std::uint8_t>(byte);
    paint(character, pen, y, c, c2);
    pen = static_cast<std::uint16_t>(pen + fbredde[character] - 1);
  }
}

void GlyphDrawer::paint(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c,
                        std::uint16_t c2) const {
  const std::uint8_t width = fbredde[character];
  if (width == 0) return;
  const std::uint8_t* const sheet = sheet_.data();
  std::uint8_t* const frame = frame_.data();
  const std::uint32_t cell = fx[character] + std::uint32_t{kScreenWidth} * fy[character];
  const std::uint32_t lastTo = x + std::uint32_t{kScreenWidth} * (y + kGlyphHeight - 1U);
  const GlyphCells::Cell& rows = cells_->of(character, sheet_);
  if (y + kGlyphHeight - 1U < kScreenHeight && rows.inSheet && lastTo + kRowBytes <= kShownBytes) {
    // Every row lies inside the sheet and the shown screen with eight bytes to spare, and no row
    // wraps: the glyph is drawn eight bytes a row, two rows at a time, from its cell. The bytes
    // past its width are written back as they were.
    const auto main = static_cast<std::uint8_t>(c);
    const auto second = static_cast<std::uint8_t>(c2);
    // In the sheet's own pair (the viewer's text) every sheet value is drawn as itself, a row at a
    // time: its values where it draws (they are 0 elsewhere), the frame's bytes where it does not.
    if (main == kMainColour && second == kSecondColour) {
      for (std::uint32_t k = 0; k < kGlyphHeight; ++k) {
        std::uint8_t* const at = frame + (x + std::size_t{kScreenWidth} * (y + k));
        const std::uint64_t merged = (word(at) & ~rows.drawn[k]) | rows.values[k];
        std::memcpy(at, &merged, kRowBytes);
      }
      return;
    }
    for (std::uint32_t k = 0; k < kGlyphHeight; k += 2) {
      const std::uint32_t to = x + kScreenWidth * (y + k);
      const TwoWords values{rows.values[k], rows.values[k + 1]};
      const TwoWords mask{rows.drawn[k], rows.drawn[k + 1]};
      const auto value = reinterpret_cast<TwoRows>(values);
      const TwoRows shade = value - kMainColour;
      const auto isSecond = reinterpret_cast<TwoRows>(value == kSecondColour);
      const auto isShade = reinterpret_cast<TwoRows>(shade <= kLastShade - kMainColour);
      const TwoRows colour = (isSecond & second) | (isShade & (shade + main)) | (~(isSecond | isShade) & value);
      const auto drawn = reinterpret_cast<TwoRows>(mask);
      const TwoRows old = loadTwoRows(frame + to, frame + to + kScreenWidth);
      storeTwoRows((drawn & colour) | (~drawn & old), frame + to, frame + to + kScreenWidth);
    }
    return;
  }
  // No two pixels of one glyph land on the same byte, so rows may go first: each reads one run of
  // the sheet and writes one run of the frame.
  for (std::uint16_t k = 0; k < kGlyphHeight; ++k) {
    const auto row = static_cast<std::uint8_t>(y + k);  // Plot's row is 8 bits
    const std::uint32_t from = cell + std::uint32_t{kScreenWidth} * k;
    const std::uint32_t to = x + std::uint32_t{kScreenWidth} * row;
    if (from + width <= kFontSheetBytes && to + width <= kShownBytes) {
      // The whole run lies inside the sheet and the shown screen, with no 16-bit wrap.
      for (std::uint16_t j = 0; j < width; ++j) {
        const std::uint8_t value = sheet[from + j];
        if (value != 0) frame[to + j] = glyphColour(value, c, c2);
      }
      continue;
    }
    for (std::uint16_t j = 0; j < width; ++j) {
      const auto at = static_cast<std::uint16_t>(from + j);
      const std::uint8_t value = at < kFontSheetBytes ? sheet[at] : 0;
      if (value == 0) continue;
      // Formed in 16 bits as the video segment addresses it; past the shown screen nothing is written.
      const auto offset = static_cast<std::uint16_t>(static_cast<std::uint16_t>(x + j) + kScreenWidth * row);
      if (offset < kShownBytes) frame[offset] = glyphColour(value, c, c2);
    }
  }
}

}  // namespace lbm
