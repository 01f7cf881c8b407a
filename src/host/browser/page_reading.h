// What the page offers beside the canvas for reading, told at the program's wait points: the
// screen's text to lay over the canvas (only when its words or places change, never for the pulse
// of a colour), the news for its live region, the entry in the viewer for "Copy article", and the
// menu's or the index's rows as a list with the selected one; and the keys for a row the page's
// user clicked or tapped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/index_selection.h"
#include "host/browser/browser_search.h"
#include "host/browser/chosen_row.h"
#include "host/reading/reader_news.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace host {

class PageReading {
 public:
  void readerAt(const formats::ReaderPlace& place);
  // Tells the page what changed since the last wait point.
  void atWait(platform::Pc& pc);
  // The keys that act on a row the page's user chose, from where the reader is (chosen_row.h).
  std::optional<std::vector<catalogue::PathKey>> keysForChosenRow(const ChosenRow& row) const;

 private:
  void readVolumesWhenOpened(platform::Pc& pc);
  // Moves the index's window by the selections told since it was last moved, once the volume is read.
  void followWindow();
  std::string screenList(const formats::ReaderPlace& place) const;
  std::string viewerLines(const formats::ReaderPlace& place, const catalogue::Entry& entry);

  std::optional<formats::ReaderPlace> place_;
  // The index's window (entries x to y - 1), followed from the selection the program tells after
  // each key by the index's own rule.
  std::int16_t windowX_ = vxlorva::kIndexOpeningTop;
  std::int16_t windowY_ = vxlorva::kIndexRowsShown;
  std::vector<std::uint16_t> selectionsToFollow_;
  catalogue::Catalogue catalogue_;  // empty until a volume is first opened
  bool read_ = false;
  bool mayReadAgain_ = false;  // the volume opened last may be read again if it was missing
  ReaderNews news_{catalogue_};
  std::vector<platform::TextRun> shownRuns_;  // what the page's text layer shows
  std::string shownArticle_;
  std::string shownList_;    // the menu's or the index's rows as the page has them
  WantedMarks marks_;        // the search whose words are marked on its entry's screen
  bool marksShown_ = false;  // marked once: the next screen shows none
};

// The page's lines of the text runs: "X Y WIDTH TEXT", the text in UTF-8.
std::string pageTextLines(const std::vector<platform::TextRun>& runs);

}  // namespace host
