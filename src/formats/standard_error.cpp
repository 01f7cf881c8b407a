#include "formats/standard_error.h"

#include <cstdio>
#include <string>

namespace formats {

void sayOnStandardError(std::string_view line) {
  // One write for the whole line, so that lines of two writers do not interleave mid-line.
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace formats
