/*
 * Turns the key pairs and code page 437 into the two texts BrowserHost's constructor passes to the
 * page.
 */
#include "host/browser/browser_keys.h"

#include "formats/code_page_437.h"
#include "formats/key_table.h"

namespace host {

std::string pageKeyLines() {
  std::string lines;
  for (const auto& [pageName, tableName] : kPageKeys) {
    const auto stroke = namedKey(tableName);
    // A name the key table lacks gets no line.
    if (!stroke) continue;
    lines +=
        std::string(pageName) + ' ' + std::to_string(stroke->character) + ' ' + std::to_string(stroke->scan) + '\n';
  }
  return lines;
}

std::string pageCharacters() {
  std::string text;
  // Places count characters, not UTF-8 bytes: A is at place 33 from 0, so its code is 33 + 32 =
  // 65.
  for (int code = 32; code < 256; ++code) text += cp437ToUtf8(static_cast<std::uint8_t>(code));
  return text;
}

}  // namespace host
