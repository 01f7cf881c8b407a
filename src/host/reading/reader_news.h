// What a screen reader is told after a key: what changed, briefly, never the whole screen again.
// On the topic menu the selected row ("The readme file, 8 of 10"); in an index the selected entry
// with its place among those Enter opens ("Leda Marchetti, 17 of 24"); in the viewer the entry's
// name and its page when it opens, and after a scroll only the lines that came into view. Coming to
// a screen says which screen it is. Anything else that changed on the screen's text (the sound
// switch) is told as the texts that are new.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/host.h"
#include "platform/text_layer.h"

namespace host {

class ReaderNews {
 public:
  explicit ReaderNews(const catalogue::Catalogue& catalogue) : catalogue_(catalogue) {}

  // The news of the screen the reader is at, `runs` its text: empty when nothing changed since the
  // last call.
  std::string at(const formats::ReaderPlace& place, const std::vector<platform::TextRun>& runs);

 private:
  std::string screenNews(const formats::ReaderPlace& place) const;
  std::string menuRow(const formats::ReaderPlace& place) const;
  std::string indexEntry(const formats::ReaderPlace& place) const;
  std::string viewerLines(const formats::ReaderPlace& place, std::int32_t from, std::int32_t to) const;
  const catalogue::Entry* entry(const formats::ReaderPlace& place) const;

  const catalogue::Catalogue& catalogue_;
  std::optional<formats::ReaderPlace> last_;
  std::vector<std::string> lastTexts_;
};

}  // namespace host
