/*
 * Rewrites a volume with its too wide body lines broken at spaces, and copies the other lines
 * through unchanged. wrapVolume first refuses input with bad limits or line ends, then rebuilds
 * the bytes line by line through splitWords, breakLine and appendLine, and at last tests the
 * result against the same limits. That second test is needed because a break drops a gap but adds
 * a two-byte line end and a line, so the output can outgrow the input.
 */
#include "authoring/volume_tools/volume_wrap.h"

#include <algorithm>
#include <string>

#include "authoring/volume_tools/screen_layout.h"
#include "authoring/volume_tools/volume_layout.h"
#include "formats/line_table.h"
#include "formats/text_extent.h"

namespace volume_tools {
namespace {

using Bytes = std::span<const std::uint8_t>;
using Text = std::vector<std::uint8_t>;

constexpr std::uint8_t kSpace = ' ';

long rightmostOf(Bytes text) { return lbm::rightmostColumn(text, kTextStartColumn); }

bool fitsScreen(Bytes text) { return rightmostOf(text) <= lbm::kLastScreenColumn; }

// Both parts are views into the volume's bytes and hold only as long as those do.
struct Word {
  Bytes gap;  // the spaces before the word
  Bytes word;
};

std::vector<Word> splitWords(Bytes text) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t gapStart = i;
    while (i < text.size() && text[i] == kSpace) ++i;
    const std::size_t wordStart = i;
    while (i < text.size() && text[i] != kSpace) ++i;
    // Trailing spaces have no word after them and are dropped: "  ab c " gives "ab" with a gap of
    // two and "c" with a gap of one.
    if (wordStart < i)
      words.push_back({text.subspan(gapStart, wordStart - gapStart), text.subspan(wordStart, i - wordStart)});
  }
  return words;
}

// The first line keeps the line's own indent; every later one starts with its first word.
std::vector<Text> breakLine(Bytes text) {
  std::vector<Text> lines;
  Text current;
  for (const Word& w : splitWords(text)) {
    Text candidate = current;
    candidate.insert(candidate.end(), w.gap.begin(), w.gap.end());
    candidate.insert(candidate.end(), w.word.begin(), w.word.end());
    // The empty test lets a word be taken even when it is too wide by itself; without it a blank
    // line would be put out before such a word.
    if (current.empty() || fitsScreen(candidate)) {
      current = std::move(candidate);
    } else {
      lines.push_back(std::move(current));
      // After the move `current` has no dependable content, so assign refills it, with the word
      // but without its gap.
      current.assign(w.word.begin(), w.word.end());
    }
  }
  // A line of nothing but spaces stays one blank line.
  lines.push_back(std::move(current));
  return lines;
}

void appendLine(Text& out, Bytes text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(vxlorva::kCarriageReturn);
  out.push_back(vxlorva::kLineFeed);
}

std::vector<Problem> refusalsFor(Bytes bytes) {
  std::vector<Problem> refusals = limitProblems(bytes);
  // The layout is only built once the limits are known to hold.
  if (refusals.empty()) refusals = lineEndProblems(layOutVolume(bytes));
  return refusals;
}

}  // namespace

WrapOutcome wrapVolume(std::span<const std::uint8_t> bytes) {
  WrapOutcome outcome;
  outcome.refusals = refusalsFor(bytes);
  if (!outcome.refusals.empty()) return outcome;

  const VolumeLayout layout = layOutVolume(bytes);
  outcome.bytes.reserve(bytes.size());
  for (std::size_t k = 0; k < layout.lines.size(); ++k) {
    const VolumeLine& line = layout.lines[k];
    const Bytes text = lineText(bytes, line);
    const long rightmost = rightmostOf(text);
    // Entry lines pass through at any width, as a second line would no longer be part of the name.
    if (isEntryLine(bytes, line) || rightmost <= lbm::kLastScreenColumn) {
      const Bytes whole = bytes.subspan(line.start, line.length);
      outcome.bytes.insert(outcome.bytes.end(), whole.begin(), whole.end());
      continue;
    }
    const std::vector<Text> pieces = breakLine(text);
    // A single piece that does fit means that only trailing spaces were too wide. It goes on below
    // and is recorded as wrapped into one line.
    if (pieces.size() == 1 && !fitsScreen(pieces.front())) {
      // One word wider than the screen and nothing else: there is no space to break at.
      const Bytes whole = bytes.subspan(line.start, line.length);
      outcome.bytes.insert(outcome.bytes.end(), whole.begin(), whole.end());
      outcome.stillTooWide.push_back({k + 1,
                                      "a word wider than the screen (it reaches column " + std::to_string(rightmost) +
                                          ") cannot be wrapped; the line is left as it is",
                                      false});
      continue;
    }
    for (const Text& piece : pieces) {
      appendLine(outcome.bytes, piece);
      if (!fitsScreen(piece)) {
        // The number is that of the input line; in the output, lines after an earlier break stand
        // further down.
        outcome.stillTooWide.push_back({k + 1,
                                        "a word wider than the screen cannot be wrapped: it is on a line of its own, "
                                        "which still reaches column " +
                                            std::to_string(rightmostOf(piece)),
                                        false});
      }
    }
    outcome.wrapped.push_back({k + 1, rightmost, pieces.size()});
  }

  std::vector<Problem> overLimits = limitProblems(outcome.bytes);
  if (!overLimits.empty()) {
    for (Problem& p : overLimits) p.message = "wrapping would break a limit: in the wrapped file, " + p.message;
    // A fresh outcome drops the bytes and lists built so far, so a caller never sees a half-valid
    // result beside refusals.
    return WrapOutcome{std::move(overLimits), {}, {}, {}};
  }
  return outcome;
}

}  // namespace volume_tools
