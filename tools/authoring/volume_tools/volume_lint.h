// The check of a volume as the reader will read and draw it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authoring/volume_tools/problem.h"

namespace volume_tools {

struct EntryCounts {
  std::size_t normal = 0;
  std::size_t hidden = 0;
  std::size_t heading = 0;

  std::size_t total() const { return normal + hidden + heading; }
};

// What the reader makes of a file it can hold.
struct VolumeSummary {
  std::size_t lines;  // line feeds: the reader's maxln
  EntryCounts entries;
};

struct LintReport {
  std::size_t bytes;
  std::size_t lineFeeds;                 // in the bytes read: all of them unless the file is over the byte limit
  std::optional<VolumeSummary> summary;  // absent when the file is over a limit
  std::vector<Problem> problems;         // in line order
};

// The format lets an entry have no text at all; the strict check also reports every entry that
// the reader can open on an empty page: a normal or hidden entry, or a heading where Home, PgUp
// or End selects it (entry 1, or the last entry before the closing one), with no line of text
// before the next entry line. A line of spaces is no text.
struct LintOptions {
  bool strict = false;
};

LintReport lintVolume(std::span<const std::uint8_t> bytes, LintOptions options = {});
// The same for a file of `fileSize` bytes of which `bytes` are the first: one over the limit is
// reported by its size and the line feeds of the bytes read.
LintReport lintVolume(std::span<const std::uint8_t> bytes, std::size_t fileSize, LintOptions options);

// "NAME: 9876 bytes, 312 lines, 40 entry lines (30 normal, 2 hidden, 8 headings), closing entry 39"
std::string formatSummary(const std::string& file, const LintReport& report);

}  // namespace volume_tools
