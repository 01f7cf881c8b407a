// Where an entry's words stand on the viewer's screen, found from the text the program drew there
// (the runs of its text layer), so that no number of the viewer's layout is written twice: its
// title (the name in capitals) and each body line of the page are the runs that hold their glyphs,
// top to bottom.
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/reader_place.h"
#include "host/session/panel_drawing.h"
#include "platform/text_layer.h"

namespace host {

// Some bytes of one of an entry's lines: line 0 is its name, line k its body line k (from 1).
struct EntrySpan {
  std::uint16_t line = 0;
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
};

// The box on the screen of each span that the viewer shows at `place`; spans of lines off the page
// (or of a title cut short) have none. Nothing unless `place` is the viewer showing `entry`.
std::vector<ScreenBox> spanBoxes(const std::vector<platform::TextRun>& runs, const formats::ReaderPlace& place,
                                 const catalogue::Entry& entry, const std::vector<EntrySpan>& spans);

}  // namespace host
