// The user guide's table of the reader's host options and the manual page's list of them, made at
// build time from the reader's one table of options (host_options.h) and, for the guide, the
// longer descriptions here, which only document and so stay out of the reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace option_guide {

struct GuideRow {
  std::string_view name;  // the option, without the two dashes
  std::string text;       // the user guide's description (Markdown)
};

// A row for every host option, in the order of the options' table.
const std::vector<GuideRow>& guideRows();

// What is wrong between the options' table and the guide's rows (an option without a row, a row
// for no option, the two in another order), one line each; empty when they agree.
std::string mismatches();

// The user guide's table of host options, header included, one line a row.
std::string markdownTable();
// The manual page's list of host options (roff, a .TP paragraph each), made from what --help says.
std::string manualList();

}  // namespace option_guide
