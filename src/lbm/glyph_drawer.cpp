#include "lbm/glyph_drawer.h"

#include "lbm/font.h"
#include "lbm/glyph_tables.h"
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
}

void GlyphDrawer::draw(std::uint8_t character, std::uint16_t x, std::uint16_t y, std::uint16_t c,
                       std::uint16_t c2) const {
  if (sheet_.empty()) return;
  const std::uint8_t width = fbredde[character];
  text_->glyph(character, x, y, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c2), width);
  if (width == 0) return;
  const std::uint8_t* const sheet = sheet_.data();
  std::uint8_t* const frame = frame_.data();
  const std::uint32_t cell = fx[character] + std::uint32_t{kScreenWidth} * fy[character];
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
