// Every variable of the graphics module as one value: a fresh ModuleState is the module as the
// program starts, so that resetModule is one assignment and no variable can be left out of it. The
// module uses the members by their own names (picture_loader.h, font.h).
#pragma once

#include <cstdint>
#include <memory>

#include "lbm/decoded_picture.h"
#include "lbm/drawn_rows.h"
#include "lbm/glyph_cells.h"
#include "platform/far_ptr.h"

namespace lbm {

struct ModuleState {
  // The picture loader.
  platform::FarPtr p = platform::kNil;  // the picture buffer
  bool pictureHeld = false;             // p points to a held buffer
  std::int32_t fs = 0;                  // size of the picture file last opened
  std::uint16_t x = 0;                  // decode cursor column
  std::uint16_t y = 0;                  // decode cursor row; 200 when the picture is complete
  // What the last picture painted decoded to, made at the first paint (not the program's own: it
  // only spares a decode when the same file is painted again).
  std::unique_ptr<DecodedPicture> decodedPicture;
  // The font and the text position.
  platform::FarPtr font = platform::kNil;
  bool fontHeld = false;
  std::uint16_t text_x = 0;
  std::uint16_t text_y = 0;
  std::uint16_t text_c = 0;
  std::uint16_t text_c2 = 0;
  // The rows print drew last, so that a row drawn again unchanged is not drawn (not the program's
  // own either: it changes no pixel).
  std::unique_ptr<DrawnRows> drawnRows;
  // The sheet's glyphs as the drawer paints them, made from the sheet held (not the program's own).
  std::unique_ptr<GlyphCells> glyphCells;
};

extern ModuleState moduleState;

}  // namespace lbm
