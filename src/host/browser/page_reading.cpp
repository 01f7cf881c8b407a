#include "host/browser/page_reading.h"

#include <algorithm>

#include "catalogue/links.h"
#include "formats/menu_rows.h"
#include "host/browser/browser_page.h"
#include "host/browser/browser_search.h"
#include "host/browser/screen_rows.h"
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

namespace {

constexpr int kTitleRow = 5;       // the viewer's entry title, at column 5
constexpr int kFirstPageRow = 15;  // its page's first row, each row 8 pixels below the one before
constexpr int kRowHeight = 8;
constexpr std::size_t kTitleBytes = 50;

// The screen row that shows line `line` of the entry (0 for the title), or -1 when none does.
int rowOf(std::uint16_t line, const formats::ReaderPlace& place, std::size_t lines) {
  if (line == 0) return kTitleRow;
  if (line < place.firstLine || line > place.lastLine || line > lines) return -1;
  return kFirstPageRow + kRowHeight * (line - place.firstLine);
}

// The page's lines for the words of one span on the screen: "KIND Y FROM LENGTH" and a tail.
void addSpan(std::string& lines, std::string_view kind, const catalogue::TextSpan& span,
             const formats::ReaderPlace& place, const catalogue::Entry& entry, std::string_view tail) {
  const int row = rowOf(span.line, place, entry.lines.size());
  if (row < 0 || (span.line == 0 && span.offset >= kTitleBytes)) return;
  const std::size_t length =
      span.line == 0 ? std::min<std::size_t>(span.length, kTitleBytes - span.offset) : span.length;
  lines += std::string(kind) + ' ' + std::to_string(row) + ' ' + std::to_string(span.offset) + ' ' +
           std::to_string(length) + (tail.empty() ? "" : " ") + std::string(tail) + '\n';
}

}  // namespace

// The viewer's cross-references on the screen as links ("link Y FROM LENGTH ADDRESS": the run at
// column 5 and row Y, its characters FROM to FROM + LENGTH), and the words of a search the page
// opened the entry from ("mark Y FROM LENGTH"), after the runs' lines.
std::string PageReading::viewerLines(const formats::ReaderPlace& place, const catalogue::Entry& entry) {
  std::string lines;
  const catalogue::Volume* volume = catalogue_.volumeAtRow(place.menuRow);
  if (volume == nullptr) return lines;
  for (const catalogue::Reference& reference : catalogue::findReferences(catalogue_, *volume, entry)) {
    if (reference.fit != catalogue::ReferenceFit::one) continue;
    for (const catalogue::TextSpan& span : reference.spans)
      addSpan(lines, "link", span, place, entry, reference.address);
  }
  if (!marksShown_ && marks_.address == entry.address) {
    for (const catalogue::TextSpan& span : searchedWords(marks_.address, marks_.query))
      addSpan(lines, "mark", span, place, entry, "");
  }
  return lines;
}

// The window a volume's index opens with is moved after each key by the selection that key left,
// and it is where the program drew the rows the place is told after. Selections told before the
// volumes are read (on the way to an address at the start) wait for them.
void PageReading::readerAt(const formats::ReaderPlace& place) {
  using Screen = formats::ReaderPlace::Screen;
  if (place.screen == Screen::index) {
    if (!place_ || place_->screen == Screen::menu) {
      windowX_ = vxlorva::kIndexOpeningTop;
      windowY_ = vxlorva::kIndexRowsShown;
      selectionsToFollow_.clear();
      mayReadAgain_ = true;
    }
    selectionsToFollow_.push_back(place.entry);
  }
  place_ = place;
  followWindow();
}

void PageReading::followWindow() {
  if (!read_ || !place_ || selectionsToFollow_.empty()) return;
  const catalogue::Volume* volume = catalogue_.volumeAtRow(place_->menuRow);
  if (volume == nullptr) return;
  for (const std::uint16_t choose : selectionsToFollow_)
    vxlorva::keepWindowAround(choose, volume->subjects, windowX_, windowY_);
  selectionsToFollow_.clear();
}

// The volumes are read when one is first opened, not at the start: the page brings the data pack's
// files in one by one, the first screen's first, and each is asked for before it is read. A volume
// opened that was not in yet when they were read (one that failed to come at first) is read again,
// once for each time it is opened.
void PageReading::readVolumesWhenOpened(platform::Pc& pc) {
  if (place_->screen == formats::ReaderPlace::Screen::menu) return;
  if (read_) {
    const catalogue::Volume* volume = catalogue_.volumeAtRow(place_->menuRow);
    if (volume == nullptr || volume->readable() || !mayReadAgain_) return;
  }
  mayReadAgain_ = false;
  for (std::uint16_t row = 1; row <= formats::kVolumeRows; ++row) pc.host.fileWanted(formats::volumeFiles[row]);
  catalogue_ = catalogue::Catalogue::read(pc.files.currentDirectory());
  read_ = true;
}

void PageReading::atWait(platform::Pc& pc) {
  const std::vector<platform::TextRun> runs =
      pc.vga.graphics() ? pc.screenText.runs() : std::vector<platform::TextRun>{};
  if (WantedMarks wanted = takeWantedMarks(); !wanted.query.empty()) {
    marks_ = std::move(wanted);
    marksShown_ = false;
  }
  if (place_) {
    readVolumesWhenOpened(pc);
    followWindow();
  }
  const catalogue::Entry* entry = place_ ? entryInViewer(catalogue_, *place_) : nullptr;
  // Marks wait for their entry's screen, and are shown once.
  const bool newMarks = entry != nullptr && !marksShown_ && marks_.address == entry->address;
  // Told fifty times a second in an index: only words and places are compared, not colours.
  const auto samePlaceAndWords = [](const platform::TextRun& a, const platform::TextRun& b) {
    return a.x == b.x && a.y == b.y && a.right == b.right && a.text == b.text;
  };
  if (newMarks || !std::equal(runs.begin(), runs.end(), shownRuns_.begin(), shownRuns_.end(), samePlaceAndWords)) {
    std::string lines = pageTextLines(runs);
    if (entry != nullptr) lines += viewerLines(*place_, *entry);
    if (newMarks) {
      marksShown_ = true;
    } else if (marksShown_) {
      marks_ = {};  // the screen after the marked one shows none
    }
    page::showText(lines);
    shownRuns_ = runs;
  }
  if (!place_) return;
  const std::string news = news_.at(*place_, runs);
  if (!news.empty()) page::announce(news);
  const std::string address = entry != nullptr ? entry->address : std::string();
  if (address != shownArticle_) {
    page::showArticle(entry != nullptr ? articleBody(*entry) : std::string(), address);
    shownArticle_ = address;
  }
  const std::string list = screenList(*place_);
  if (list != shownList_) {
    page::showList(list);
    shownList_ = list;
  }
}

// The menu's or the index's rows as the page's list (screen_rows.h); empty in the viewer.
std::string PageReading::screenList(const formats::ReaderPlace& place) const {
  using Screen = formats::ReaderPlace::Screen;
  if (place.screen == Screen::menu) return pageListLines("Topic menu", menuRows(place.menuRow));
  if (place.screen != Screen::index) return {};
  const catalogue::Volume* volume = catalogue_.volumeAtRow(place.menuRow);
  if (volume == nullptr || !volume->readable()) return pageListLines("The index", {});
  return pageListLines(catalogue::utf8Of(volume->title) + ", subject index",
                       indexRows(*volume, windowX_, windowY_, place.entry));
}

std::optional<std::vector<catalogue::PathKey>> PageReading::keysForChosenRow(const ChosenRow& row) const {
  if (!place_) return std::nullopt;
  return host::keysForChosenRow(row, *place_, read_ ? catalogue_.volumeAtRow(place_->menuRow) : nullptr);
}

}  // namespace host
