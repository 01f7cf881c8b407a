/*
 * Splits a volume into lines with the reader's own line table and reports what keeps it from being
 * held or rewritten. The order matters: limitProblems has to come back empty before layOutVolume
 * fills the fixed table. lineEndProblems then works from the layout alone, while lineText and
 * isEntryLine also need the same bytes the layout was made from, because a line holds offsets and
 * no text.
 */
#include "authoring/volume_tools/volume_layout.h"

#include <algorithm>
#include <string>

#include "formats/line_table.h"

namespace volume_tools {
namespace {

// The line number, from 1, of the line that holds the byte at `offset`.
std::size_t lineOfOffset(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return vxlorva::countLineFeeds(bytes.first(std::min(offset, bytes.size()))) + 1;
}

// textEnd is the first CR or LF of the line. For AB CR LF it is 2 with the line feed at 3, hence
// crLf; for AB CR C LF the line feed is at 4, hence crInside.
LineEnding endingOf(std::span<const std::uint8_t> bytes, std::size_t textEnd, std::size_t lineFeed) {
  if (bytes[textEnd] == vxlorva::kLineFeed) return LineEnding::lfOnly;
  return textEnd + 1 == lineFeed ? LineEnding::crLf : LineEnding::crInside;
}

}  // namespace

std::vector<Problem> limitProblems(std::span<const std::uint8_t> bytes) { return limitProblems(bytes, bytes.size()); }

std::vector<Problem> limitProblems(std::span<const std::uint8_t> bytes, std::size_t fileSize) {
  std::vector<Problem> problems;
  if (fileSize > vxlorva::kMaxVolumeBytes) {
    // Offsets count from 0, so the byte at offset kMaxVolumeBytes is the first one too many, which
    // the message calls byte kMaxVolumeBytes + 1.
    problems.push_back({lineOfOffset(bytes, vxlorva::kMaxVolumeBytes),
                        "the file is " + std::to_string(fileSize) + " bytes; a volume holds at most " +
                            std::to_string(vxlorva::kMaxVolumeBytes) + " (byte " +
                            std::to_string(vxlorva::kMaxVolumeBytes + 1) + " is on this line)",
                        true});
  }
  const std::size_t lineFeeds = vxlorva::countLineFeeds(bytes);
  if (lineFeeds > vxlorva::kMaxLineFeeds) {
    // When only the start of the file was read, the count covers that part alone, and the message
    // says "at least".
    const bool whole = fileSize == bytes.size();
    problems.push_back({vxlorva::kMaxLineFeeds + 1,
                        "the file has " + std::string(whole ? "" : "at least ") + std::to_string(lineFeeds) +
                            " lines; a volume holds at most " + std::to_string(vxlorva::kMaxLineFeeds) +
                            " (this is line " + std::to_string(vxlorva::kMaxLineFeeds + 1) + ")",
                        true});
  }
  return problems;
}

VolumeLayout layOutVolume(std::span<const std::uint8_t> bytes) {
  vxlorva::LineTable ltab{};
  const std::uint16_t maxln = vxlorva::buildLineTable(bytes, ltab);
  // The table's entry at maxln is the offset just after the last line feed. For AB CR LF CD, maxln
  // is 1 and that entry 4, which leaves 2 trailing bytes.
  VolumeLayout layout{{}, bytes.size() - ltab[maxln], vxlorva::countEntryLines(bytes, ltab, maxln)};
  layout.lines.reserve(maxln);
  for (std::size_t k = 0; k < maxln; ++k) {
    const std::size_t start = ltab[k];
    const std::size_t next = ltab[k + 1];
    const std::size_t textLength = vxlorva::textLength(bytes, start);
    // The next line's start less one is this line's own line feed.
    layout.lines.push_back({start, textLength, next - start, endingOf(bytes, start + textLength, next - 1)});
  }
  return layout;
}

// Each finding here blocks rewriting. An empty result means that every line ends in CR LF and
// nothing follows the last one.
std::vector<Problem> lineEndProblems(const VolumeLayout& layout) {
  std::vector<Problem> problems;
  for (std::size_t k = 0; k < layout.lines.size(); ++k) {
    switch (layout.lines[k].ending) {
      case LineEnding::crLf:
        break;
      case LineEnding::lfOnly:
        problems.push_back({k + 1, "line feed without CR before it: every line must end with CR LF", true});
        break;
      case LineEnding::crInside:
        problems.push_back(
            {k + 1, "CR inside the line: the bytes after it, up to the line feed, are never shown", true});
        break;
    }
  }
  if (layout.trailingBytes > 0) {
    // Trailing bytes have no entry in lines, so they're reported on the number after the last
    // line.
    problems.push_back({layout.lines.size() + 1,
                        std::to_string(layout.trailingBytes) +
                            " bytes after the last line feed are no line to the reader: end the last line "
                            "with CR LF",
                        true});
  }
  return problems;
}

// A view into the bytes, not a copy: it is valid only as long as they are.
std::span<const std::uint8_t> lineText(std::span<const std::uint8_t> bytes, const VolumeLine& line) {
  return bytes.subspan(line.start, line.textLength);
}

bool isEntryLine(std::span<const std::uint8_t> bytes, const VolumeLine& line) {
  // The length is tested first because an empty line starts with its own CR or LF, which is not
  // text.
  return line.textLength > 0 && vxlorva::isEntryMarker(bytes[line.start]);
}

}  // namespace volume_tools
