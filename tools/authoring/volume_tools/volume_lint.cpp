/*
 * Checks a volume against the reader's limits, its line and entry structure, and the width of what
 * gets drawn, and gathers the findings as problems with line numbers from 1. lintVolume asks
 * limitProblems first; if that reports anything, no layout is built and the report has no summary,
 * which is how formatSummary knows to use its shorter wording. Otherwise the layout is built once
 * and handed with the same bytes to the checks, which append to one shared vector. They run check
 * by check and not strictly line by line, so the final sort is what puts the report in line order.
 */
#include "authoring/volume_tools/volume_lint.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "authoring/volume_tools/screen_layout.h"
#include "authoring/volume_tools/volume_layout.h"
#include "formats/line_table.h"
#include "formats/quoted.h"
#include "formats/text_extent.h"

namespace volume_tools {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kCircumflex = '^';

// Only 32 to 126 can be drawn, less the four characters named. The circumflex is not among them
// because it acts on the pen; checkGlyphs tests for it separately and gives it its own message.
constexpr bool hasNoGlyph(std::uint8_t code) {
  return code < 32 || code > 126 || code == '<' || code == '>' || code == '`' || code == '~';
}

// Codes outside the printable range are shown in hex, as they would garble the message: 7 gives
// "control code 0x07", 127 gives "byte 0x7F", and '<' is shown as itself in quotes.
std::string describeCode(std::uint8_t code) {
  std::array<char, 8> hex{};
  std::snprintf(hex.data(), hex.size(), "0x%02X", static_cast<unsigned>(code));
  if (code < 32) return std::string("control code ") + hex.data();
  if (code > 126) return std::string("byte ") + hex.data();
  return std::string("'") + static_cast<char>(code) + "'";
}

// One position gives "at byte 3", several give "at bytes 3, 9". checkGlyphs passes at least one
// position for each code it found.
std::string listPositions(const std::vector<std::size_t>& positions) {
  std::string list = positions.size() == 1 ? "at byte " : "at bytes ";
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(positions[i]);
  }
  return list;
}

std::string glyphMessage(std::uint8_t code, const std::vector<std::size_t>& positions) {
  const std::string where = " (" + listPositions(positions) + " of the line)";
  // Tab has to be caught before describeCode, which would call it just another control code.
  if (code == kTab) return "tab" + where + ": a tab has no glyph and does not move the pen; use spaces";
  if (code == kCircumflex) {
    return "circumflex inside the text" + where + ": it draws nothing and moves the pen one pixel left";
  }
  return describeCode(code) + " has no glyph in the font" + where;
}

// One problem a character code, listing every place it stands on the line. An entry line's
// marker is not drawn, so it is not looked at.
void checkGlyphs(Bytes text, bool entryLine, std::size_t line, std::vector<Problem>& problems) {
  // A vector of pairs instead of a map, so the problems are appended in the order in which each
  // code first appears on the line.
  std::vector<std::pair<std::uint8_t, std::vector<std::size_t>>> found;
  // Skipping the marker does not shift the count: positions are still those of the whole line,
  // from 1. In "@a<b" the '<' has index 2 and is reported at byte 3.
  for (std::size_t i = entryLine ? 1 : 0; i < text.size(); ++i) {
    const std::uint8_t code = text[i];
    if (!hasNoGlyph(code) && code != kCircumflex) continue;
    auto it = std::find_if(found.begin(), found.end(), [code](const auto& f) { return f.first == code; });
    // The iterator must be taken from insert, since growing the vector can invalidate older ones.
    if (it == found.end()) it = found.insert(found.end(), {code, {}});
    it->second.push_back(i + 1);
  }
  for (const auto& [code, positions] : found) problems.push_back({line, glyphMessage(code, positions), false});
}

// Works on a copy, because the text is a read-only view of the file. Only a to z change and the
// length stays the same, so byte counts measured on the copy hold for the name too.
std::vector<std::uint8_t> inCapitals(Bytes text) {
  std::vector<std::uint8_t> capitals(text.begin(), text.end());
  for (std::uint8_t& c : capitals) {
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
  }
  return capitals;
}

// The index draws every entry name, cut to its first bytes, as one row; the viewer draws the
// name of an entry it can open, cut shorter and in capitals, as the entry title.
void checkEntryName(Bytes name, bool opensInViewer, std::size_t line, std::vector<Problem>& problems) {
  // Span's first() needs a count no larger than the span, hence the min for short names.
  const Bytes indexRow = name.first(std::min(name.size(), kIndexNameBytes));
  const std::size_t onIndexRow = lbm::bytesOnFirstPrintRow(indexRow, kTextStartColumn);
  if (onIndexRow < indexRow.size()) {
    problems.push_back({line,
                        "entry name is too wide for one index row: it runs onto a second row after " +
                            std::to_string(onIndexRow) + " bytes",
                        false});
  }
  // The closing entry stops here: it has an index row but never becomes a title.
  if (!opensInViewer) return;
  // This counts bytes, while the title check below measures the width of the name after cutting.
  // One name can fail both and then gets two problems.
  if (name.size() > kTitleNameBytes) {
    problems.push_back({line,
                        "entry name is " + std::to_string(name.size()) + " bytes; the viewer shows only the first " +
                            std::to_string(kTitleNameBytes),
                        false});
  }
  // A name too wide for the index row is reported once, as such.
  const std::vector<std::uint8_t> title = inCapitals(name.first(std::min(name.size(), kTitleNameBytes)));
  // Measured afresh because the width depends on the characters drawn: a name that fits as written
  // may still overrun in capitals.
  const std::size_t onTitleRow = lbm::bytesOnFirstPrintRow(title, kTextStartColumn);
  if (onTitleRow < title.size() && onIndexRow == indexRow.size()) {
    problems.push_back({line,
                        "entry name in capitals is too wide for the viewer's title row: it runs onto a second "
                        "row after " +
                            std::to_string(onTitleRow) + " bytes",
                        false});
  }
}

void checkBodyLine(Bytes text, std::size_t line, std::vector<Problem>& problems) {
  const long rightmost = lbm::rightmostColumn(text, kTextStartColumn);
  // The column is inclusive, so a line that ends exactly on the last column passes. wrapVolume
  // uses the same measure and limit, so both tools agree on which body lines are too wide.
  if (rightmost > lbm::kLastScreenColumn) {
    problems.push_back({line,
                        "body line is too wide: it reaches column " + std::to_string(rightmost) +
                            ", past the screen's last column " + std::to_string(lbm::kLastScreenColumn) +
                            " (lorva-wrap rewraps it)",
                        false});
  }
}

EntryCounts countEntries(Bytes bytes, const VolumeLayout& layout) {
  EntryCounts counts;
  for (const VolumeLine& line : layout.lines) {
    if (!isEntryLine(bytes, line)) continue;
    switch (bytes[line.start]) {
      case vxlorva::kNormalMarker:
        ++counts.normal;
        break;
      case vxlorva::kHiddenMarker:
        ++counts.hidden;
        break;
      // Any entry marker that is neither normal nor hidden counts as a heading, so the three
      // counts add up to all entry lines.
      default:
        ++counts.heading;
        break;
    }
  }
  return counts;
}

std::optional<std::size_t> lastEntryLine(Bytes bytes, const VolumeLayout& layout) {
  // k stays one ahead of the index so that the unsigned count can stop at 0 without wrapping.
  // Three lines are visited as indexes 2, 1, 0; an empty layout falls through to nullopt.
  for (std::size_t k = layout.lines.size(); k > 0; --k) {
    if (isEntryLine(bytes, layout.lines[k - 1])) return k - 1;
  }
  return std::nullopt;
}

// The entries a volume needs, and the closing entry line that must end it: the reader never
// opens the last entry line, and the lines after it belong to no entry it shows.
void checkEntryStructure(Bytes bytes, const VolumeLayout& layout, std::vector<Problem>& problems) {
  if (layout.entryLines < vxlorva::kMinEntryLines) {
    problems.push_back({1,
                        "only " + counted(layout.entryLines, "entry line") + "; a volume needs at least " +
                            std::to_string(vxlorva::kMinEntryLines) + " (two entries and the closing entry line)",
                        false});
  }
  const std::optional<std::size_t> closing = lastEntryLine(bytes, layout);
  if (closing && *closing + 1 < layout.lines.size()) {
    const std::size_t after = layout.lines.size() - *closing - 1;
    problems.push_back({*closing + 2,
                        "no closing entry line: " + counted(after, "line") + " after the last entry line (line " +
                            std::to_string(*closing + 1) +
                            ") never shown; end the volume with an entry line such as \"@End of volume\"",
                        false});
  }
}

// Only the space counts as blank: a line holding a tab has text, and an empty line has none.
bool hasText(Bytes text) {
  return std::any_of(text.begin(), text.end(), [](std::uint8_t c) { return c != ' '; });
}

// Headings are stepped over by the selection, except where Home, PgUp and End put it.
bool opensOnItsOwnPage(std::uint8_t marker, std::size_t entry, std::size_t entries) {
  if (entry + 1 >= entries) return false;  // the closing entry line
  if (marker != vxlorva::kHeadingMarker) return true;
  return entry == 1 || entry + 2 == entries;
}

void checkEntriesHaveText(Bytes bytes, const VolumeLayout& layout, std::vector<Problem>& problems) {
  const std::size_t entries = layout.entryLines;
  std::size_t entry = 0;
  for (std::size_t k = 0; k < layout.lines.size(); ++k) {
    if (!isEntryLine(bytes, layout.lines[k])) continue;
    bool text = false;
    // The text of an entry runs to the next entry line or to the end of the file, and one line
    // with text is enough.
    for (std::size_t body = k + 1; body < layout.lines.size() && !isEntryLine(bytes, layout.lines[body]); ++body)
      text = text || hasText(lineText(bytes, layout.lines[body]));
    if (!text && opensOnItsOwnPage(bytes[layout.lines[k].start], entry, entries)) {
      problems.push_back({k + 1,
                          "entry has no text: the viewer opens it on an empty page (for a cross-reference, say in "
                          "a line where to look)",
                          false});
    }
    // Must advance for every entry line, reported or not, or the later entries would be judged by
    // the wrong position.
    ++entry;
  }
}

}  // namespace

LintReport lintVolume(std::span<const std::uint8_t> bytes, LintOptions options) {
  return lintVolume(bytes, bytes.size(), options);
}

LintReport lintVolume(std::span<const std::uint8_t> bytes, std::size_t fileSize, LintOptions options) {
  // The limits are checked while the report is being built, against the full file size, which can
  // exceed the bytes at hand.
  LintReport report{fileSize, vxlorva::countLineFeeds(bytes), std::nullopt, limitProblems(bytes, fileSize)};
  if (!report.problems.empty()) return report;

  const VolumeLayout layout = layOutVolume(bytes);
  report.summary = VolumeSummary{layout.lines.size(), countEntries(bytes, layout)};
  // Assigning loses nothing, as the list is empty once the return above is passed. The checks
  // below must append, not assign.
  report.problems = lineEndProblems(layout);
  checkEntryStructure(bytes, layout, report.problems);
  if (options.strict) checkEntriesHaveText(bytes, layout, report.problems);

  const std::optional<std::size_t> closing = lastEntryLine(bytes, layout);
  for (std::size_t k = 0; k < layout.lines.size(); ++k) {
    const Bytes text = lineText(bytes, layout.lines[k]);
    const bool entry = isEntryLine(bytes, layout.lines[k]);
    checkGlyphs(text, entry, k + 1, report.problems);
    if (entry) {
      // The marker is cut off before measuring, since it is not drawn. Comparing k with the
      // optional `closing` is false only on the closing entry line.
      checkEntryName(text.subspan(1), k != closing, k + 1, report.problems);
    } else {
      checkBodyLine(text, k + 1, report.problems);
    }
  }
  sortByLine(report.problems);
  return report;
}

std::string formatSummary(const std::string& file, const LintReport& report) {
  std::string text = formats::quotedWhereNeeded(file) + ": " + counted(report.bytes, "byte") + ", ";
  if (!report.summary) {
    // A file over the byte limit may have been read only in part, so its line count is just a
    // lower bound.
    const std::string some = report.bytes > vxlorva::kMaxVolumeBytes ? "at least " : "";
    return text + some + counted(report.lineFeeds, "line") + ": over the limits, not checked further";
  }
  const EntryCounts& entries = report.summary->entries;
  text += counted(report.summary->lines, "line") + ", " + counted(entries.total(), "entry line") + " (" +
          std::to_string(entries.normal) + " normal, " + std::to_string(entries.hidden) + " hidden, " +
          counted(entries.heading, "heading") + "), ";
  // Entries are numbered from 0, so 40 entry lines end with closing entry 39. Zero is handled
  // apart because the unsigned subtraction would wrap.
  text += entries.total() == 0 ? "no closing entry" : "closing entry " + std::to_string(entries.total() - 1);
  return text + ", " + counted(report.problems.size(), "problem");
}

}  // namespace volume_tools
