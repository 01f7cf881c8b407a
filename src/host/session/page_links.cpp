/*
 * Joins the references found in the entry on the viewer's page to the boxes where their words are
 * drawn, and finds the one under a pixel; the boxes hold only for the page that gave `runs`.
 */
#include "host/session/page_links.h"

#include "catalogue/links.h"
#include "host/session/page_spans.h"

namespace host {

std::vector<PageLink> pageLinks(const catalogue::Catalogue& catalogue, const formats::ReaderPlace& place,
                                const std::vector<platform::TextRun>& runs) {
  std::vector<PageLink> links;
  if (place.screen != formats::ReaderPlace::Screen::viewer) return links;
  const catalogue::Volume* volume = catalogue.volumeAtRow(place.menuRow);
  if (volume == nullptr || place.entry >= volume->entries.size()) return links;
  const catalogue::Entry& entry = volume->entries[place.entry];
  for (const catalogue::Reference& reference : catalogue::findReferences(catalogue, *volume, entry)) {
    if (reference.fit != catalogue::ReferenceFit::one) continue;
    std::vector<EntrySpan> spans;
    for (const catalogue::TextSpan& span : reference.spans) spans.push_back({span.line, span.offset, span.length});
    PageLink link{reference.address, reference.words, spanBoxes(runs, place, entry, spans)};
    if (!link.boxes.empty()) links.push_back(std::move(link));
  }
  return links;
}

// The result points into `links`, so it is good only while that vector stays unchanged.
const PageLink* linkAt(const std::vector<PageLink>& links, int x, int y) {
  for (const PageLink& link : links) {
    for (const ScreenBox& box : link.boxes) {
      // Each box takes one pixel more on every side: x 10 with width 20 is hit from 9 to 30.
      if (x >= box.x - 1 && x <= box.x + box.width && y >= box.y - 1 && y <= box.y + box.height) return &link;
    }
  }
  return nullptr;
}

}  // namespace host
