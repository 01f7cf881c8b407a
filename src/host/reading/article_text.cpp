/*
 * Builds the text of a catalogue entry, with or without its address, and finds the entry that the
 * viewer shows.
 */
#include "host/reading/article_text.h"

namespace host {

namespace {
bool isBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }
}  // namespace

std::string articleBody(const catalogue::Entry& entry) {
  std::string text = catalogue::utf8Of(entry.name) + "\n\n";
  // The blank lines that part an entry from the next one are not the entry's text.
  std::size_t end = entry.lines.size();
  while (end > 0 && isBlank(entry.lines[end - 1])) --end;
  // With nothing but blank lines end is 0, and the body is just the name and one blank line; blank
  // lines between others are kept.
  for (std::size_t i = 0; i < end; ++i) text += catalogue::utf8Of(entry.lines[i]) + '\n';
  if (end > 0) text += '\n';
  return text;
}

std::string articleText(const catalogue::Entry& entry, std::string_view address) {
  return articleBody(entry) + std::string(address) + '\n';
}

const catalogue::Entry* entryInViewer(const catalogue::Catalogue& catalogue, const formats::ReaderPlace& place) {
  if (place.screen != formats::ReaderPlace::Screen::viewer) return nullptr;
  const catalogue::Volume* volume = catalogue.volumeAtRow(place.menuRow);
  // The pointer returned leads into the volume's own entries, so it holds only as long as they do.
  if (volume == nullptr || place.entry >= volume->entries.size()) return nullptr;
  return &volume->entries[place.entry];
}

}  // namespace host
