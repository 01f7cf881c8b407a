/*
 * Turns text runs into UTF-8 lines, converting one code page 437 byte at a time.
 */
#include "host/core/console/screen_text.h"

#include "formats/code_page_437.h"

namespace host {

std::string runTextUtf8(const platform::TextRun& run) {
  std::string text;
  // The cast keeps bytes from 128 up positive where char is signed, so they reach the conversion
  // as 128 to 255.
  for (const char byte : run.text) text += cp437ToUtf8(static_cast<std::uint8_t>(byte));
  return text;
}

std::string textRunLines(const std::vector<platform::TextRun>& runs) {
  std::string lines;
  for (const platform::TextRun& run : runs) {
    lines += std::to_string(run.x) + ' ' + std::to_string(run.y) + ' ' + std::to_string(run.c) + '/' +
             std::to_string(run.c2) + ' ' + runTextUtf8(run) + '\n';
  }
  return lines;
}

}  // namespace host
