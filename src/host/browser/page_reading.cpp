#include "host/browser/page_reading.h"

#include <algorithm>

#include "formats/menu_rows.h"
#include "host/browser/browser_page.h"
#include "host/core/console/screen_text.h"
#include "host/reading/article_text.h"

namespace host {

std::string pageTextLines(const std::vector<platform::TextRun>& runs) {
  std::string lines;
  for (const platform::TextRun& run : runs) {
    lines += std::to_string(run.x) + ' ' + std::to_string(run.y) + ' ' + std::to_string(run.right - run.x) + ' ' +
             runTextUtf8(run) + '\n';
  }
  return lines;
}

// The volumes are read when one is first opened, not at the start: the page brings the data pack's
// files in one by one, the first screen's first, and each is asked for before it is read.
void PageReading::readVolumesWhenOpened(platform::Pc& pc) {
  if (read_ || place_->screen == formats::ReaderPlace::Screen::menu) return;
  for (std::uint16_t row = 1; row <= formats::kVolumeRows; ++row) pc.host.fileWanted(formats::volumeFiles[row]);
  catalogue_ = catalogue::Catalogue::read(pc.files.currentDirectory());
  read_ = true;
}

void PageReading::atWait(platform::Pc& pc) {
  const std::vector<platform::TextRun> runs =
      pc.vga.graphics() ? pc.screenText.runs() : std::vector<platform::TextRun>{};
  // Told fifty times a second in an index: only words and places are compared, not colours.
  const auto samePlaceAndWords = [](const platform::TextRun& a, const platform::TextRun& b) {
    return a.x == b.x && a.y == b.y && a.right == b.right && a.text == b.text;
  };
  if (!std::equal(runs.begin(), runs.end(), shownRuns_.begin(), shownRuns_.end(), samePlaceAndWords)) {
    page::showText(pageTextLines(runs));
    shownRuns_ = runs;
  }
  if (!place_) return;
  readVolumesWhenOpened(pc);
  const std::string news = news_.at(*place_, runs);
  if (!news.empty()) page::announce(news);
  const catalogue::Entry* entry = entryInViewer(catalogue_, *place_);
  const std::string address = entry != nullptr ? entry->address : std::string();
  if (address != shownArticle_) {
    page::showArticle(entry != nullptr ? articleBody(*entry) : std::string(), address);
    shownArticle_ = address;
  }
}

}  // namespace host
