#include "host/browser/page_reading.h"

#include "host/browser/browser_page.h"
#include "host/core/screen_text.h"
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

// The volumes are read when one is first opened, not at the start: the page may bring the data
// pack's files in one by one, and the volume the program has just opened is there. A volume opened
// later that the catalogue could not read then has it read again, once.
void PageReading::readVolumesWhenOpened(const platform::Pc& pc) {
  if (place_->screen == platform::ReaderPlace::Screen::menu || readForRow_ == place_->menuRow) return;
  const catalogue::Volume* opened = catalogue_.volumeAtRow(place_->menuRow);
  if (opened != nullptr && opened->readable()) return;
  catalogue_ = catalogue::Catalogue::read(pc.files.currentDirectory());
  readForRow_ = place_->menuRow;
}

void PageReading::atWait(const platform::Pc& pc) {
  const std::vector<platform::TextRun> runs =
      pc.vga.graphics() ? pc.screenText.runs() : std::vector<platform::TextRun>{};
  std::string text = pageTextLines(runs);
  if (text != shownText_) {
    page::showText(text);
    shownText_ = std::move(text);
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
