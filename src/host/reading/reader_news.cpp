/*
 * Puts into words what changed since the reader's last step. at() compares the new place and drawn
 * texts with those kept from the call before, so calls have to follow the order of the steps. A
 * new screen is described whole by screenNews; a smaller move gives only the new row, entry or
 * lines. An empty answer means that there is nothing to say.
 */
#include "host/reading/reader_news.h"

#include <algorithm>

#include "formats/menu_rows.h"

namespace host {

namespace {

using Screen = formats::ReaderPlace::Screen;

bool isBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// Skipping empty lines lets callers pass a helper's empty answer straight in without leaving a
// stray line break.
void addLine(std::string& news, const std::string& line) {
  if (line.empty()) return;
  if (!news.empty()) news += '\n';
  news += line;
}

}  // namespace

std::string ReaderNews::at(const formats::ReaderPlace& place, const std::vector<platform::TextRun>& runs) {
  std::vector<std::string> texts;  // code page 437, as drawn
  texts.reserve(runs.size());
  for (const platform::TextRun& run : runs) texts.push_back(run.text);

  std::string news;
  // Another screen, another volume, or in the viewer another entry (Left, Right): said whole.
  const bool newScreen = !last_ || last_->screen != place.screen ||
                         (place.screen != Screen::menu && last_->menuRow != place.menuRow) ||
                         (place.screen == Screen::viewer && last_->entry != place.entry);
  // The first call always lands here, since last_ is still empty; the branches below can therefore
  // read last_ without a test.
  if (newScreen) {
    news = screenNews(place);
  } else if (place.screen == Screen::menu) {
    if (last_->menuRow != place.menuRow) {
      news = menuRow(place);
    } else if (texts != lastTexts_) {
      // The sound switch: the row stays, its word changes.
      for (const std::string& text : texts) {
        // Texts are looked up by content, not position, so one that has only moved on the screen
        // is not said again.
        if (std::find(lastTexts_.begin(), lastTexts_.end(), text) == lastTexts_.end()) {
          addLine(news, catalogue::utf8Of(text));
        }
      }
    }
  } else if (place.screen == Screen::index) {
    if (last_->entry != place.entry) news = indexEntry(place);
  } else {
    // A scroll: only the lines that were not on the page before.
    for (std::int32_t line = place.firstLine; line <= place.lastLine; ++line) {
      if (line < last_->firstLine || line > last_->lastLine) addLine(news, viewerLines(place, line, line));
    }
  }
  // Kept even when there was no news, as the next call compares with this step. The texts are
  // moved away, so nothing may read them after this.
  last_ = place;
  lastTexts_ = std::move(texts);
  return news;
}

std::string ReaderNews::screenNews(const formats::ReaderPlace& place) const {
  switch (place.screen) {
    case Screen::menu:
      return "Topic menu: " + menuRow(place);
    case Screen::index: {
      const catalogue::Volume* volume = catalogue_.volumeAtRow(place.menuRow);
      const std::string title = volume != nullptr ? volume->title : std::string("A volume");
      return title + ", subject index: " + indexEntry(place);
    }
    case Screen::viewer: {
      // For an entry that is not found the name is empty and viewerLines gives nothing either, so
      // the news is empty.
      const catalogue::Entry* shown = entry(place);
      std::string news = shown != nullptr ? catalogue::utf8Of(shown->name) : std::string();
      addLine(news, viewerLines(place, place.firstLine, place.lastLine));
      return news;
    }
  }
  return {};
}

std::string ReaderNews::menuRow(const formats::ReaderPlace& place) const {
  // Rows count from 1, and this check also keeps the index into the options table in range.
  if (place.menuRow < 1 || place.menuRow > formats::noptions) return {};
  return std::string(formats::options[place.menuRow]) + ", " + std::to_string(place.menuRow) + " of " +
         std::to_string(formats::noptions);
}

std::string ReaderNews::indexEntry(const formats::ReaderPlace& place) const {
  const catalogue::Volume* volume = catalogue_.volumeAtRow(place.menuRow);
  const catalogue::Entry* selected = entry(place);
  if (volume == nullptr || selected == nullptr) return {};
  const std::string name = catalogue::utf8Of(selected->name);
  // Headings are left out of the count below, so they have no position to give.
  if (!selected->openable) return name + ", heading";
  std::size_t position = 0;
  std::size_t count = 0;
  for (const catalogue::Entry& other : volume->entries) {
    if (!other.openable) continue;
    ++count;
    // Position is the count reached at the selected entry: with a heading, A, a heading and B,
    // selecting B gives "2 of 2".
    if (other.number == selected->number) position = count;
  }
  return name + ", " + std::to_string(position) + " of " + std::to_string(count);
}

std::string ReaderNews::viewerLines(const formats::ReaderPlace& place, std::int32_t from, std::int32_t to) const {
  const catalogue::Entry* shown = entry(place);
  if (shown == nullptr) return {};
  std::string news;
  const auto size = static_cast<std::int32_t>(shown->lines.size());
  for (std::int32_t line = std::max(from, 1); line <= std::min(to, size); ++line) {
    const std::string& text = shown->lines[static_cast<std::size_t>(line - 1)];
    if (!isBlank(text)) addLine(news, catalogue::utf8Of(text));
  }
  return news;
}

const catalogue::Entry* ReaderNews::entry(const formats::ReaderPlace& place) const {
  const catalogue::Volume* volume = catalogue_.volumeAtRow(place.menuRow);
  if (volume == nullptr || place.entry >= volume->entries.size()) return nullptr;
  return &volume->entries[place.entry];
}

}  // namespace host
