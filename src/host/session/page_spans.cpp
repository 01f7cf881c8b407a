#include "host/session/page_spans.h"

#include <map>
#include <string>
#include <string_view>

#include "formats/glyph_tables.h"
#include "host/core/overlay/overlay_text.h"

namespace host {

namespace {

// The viewer's title: the name's first 50 bytes with a to z in capitals.
constexpr std::size_t kTitleBytes = 50;

std::string titleOf(std::string_view name) {
  std::string title(name.substr(0, kTitleBytes));
  for (char& c : title) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return title;
}

// The bytes of a line that a run of the text layer holds: those whose glyphs have a width.
std::string drawnBytes(std::string_view text) {
  std::string drawn;
  for (const char c : text) {
    if (lbm::fbredde[static_cast<std::uint8_t>(c)] > 0) drawn += c;
  }
  return drawn;
}

bool blank(std::string_view drawn) { return drawn.find_first_not_of(' ') == std::string_view::npos; }

// Where the glyph of byte `offset` of `text` starts, from a pen at 0.
int penAt(std::string_view text, std::size_t offset) {
  int pen = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    pen += lbm::fbredde[static_cast<std::uint8_t>(text[i])] - 1;
  return pen;
}

}  // namespace

std::vector<ScreenBox> spanBoxes(const std::vector<platform::TextRun>& runs, const formats::ReaderPlace& place,
                                 const catalogue::Entry& entry, const std::vector<EntrySpan>& spans) {
  std::vector<ScreenBox> boxes;
  if (place.screen != formats::ReaderPlace::Screen::viewer || place.entry != entry.number) return boxes;
  // Each line shown, by its number, with the text it is drawn from and the run that drew it: the
  // title first, then the page's lines in order, each the next run down that holds its glyphs.
  struct Shown {
    std::string text;
    const platform::TextRun* run;
  };
  std::map<std::uint16_t, Shown> shown;
  std::size_t next = 0;
  const auto find = [&](std::uint16_t line, const std::string& text) {
    const std::string drawn = drawnBytes(text);
    if (blank(drawn)) return;
    for (std::size_t at = next; at < runs.size(); ++at) {
      if (runs[at].text != drawn) continue;
      shown.emplace(line, Shown{text, &runs[at]});
      next = at + 1;
      return;
    }
  };
  find(0, titleOf(entry.name));
  const auto first = static_cast<std::size_t>(std::max(1, place.firstLine));
  const auto last = std::min(static_cast<std::size_t>(std::max(0, place.lastLine)), entry.lines.size());
  for (std::size_t line = first; line <= last; ++line) find(static_cast<std::uint16_t>(line), entry.lines[line - 1]);

  for (const EntrySpan& span : spans) {
    const auto found = shown.find(span.line);
    if (found == shown.end() || span.offset + span.length > found->second.text.size()) continue;
    const std::string_view text = found->second.text;
    const platform::TextRun& run = *found->second.run;
    boxes.push_back(ScreenBox{run.x + penAt(text, span.offset), run.y, textWidth(text.substr(span.offset, span.length)),
                              lbm::kGlyphHeight});
  }
  return boxes;
}

}  // namespace host
