// The cross-references of the page the viewer shows, where they stand on the screen: a click on
// one, or Tab to it and Enter, opens what it names. Found by the catalogue's one rule
// (catalogue/links.h) for the entry in view, placed by the runs the program drew (page_spans.h).
#pragma once

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/reader_place.h"
#include "host/session/panel_drawing.h"
#include "platform/text_layer.h"

namespace host {

struct PageLink {
  std::string address;           // what it opens
  std::string words;             // UTF-8, as written
  std::vector<ScreenBox> boxes;  // one a line it stands on; none when it is off the page
};

// The references of the entry the viewer shows at `place` that open something and stand on its
// page, in the order they are written.
std::vector<PageLink> pageLinks(const catalogue::Catalogue& catalogue, const formats::ReaderPlace& place,
                                const std::vector<platform::TextRun>& runs);

// The link whose box holds frame pixel (x, y), or nothing.
const PageLink* linkAt(const std::vector<PageLink>& links, int x, int y);

}  // namespace host
