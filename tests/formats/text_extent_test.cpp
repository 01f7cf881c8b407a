// The checker's measure of an index row against the font's own `print`: both must agree on the
// byte at which a name runs onto a second row.
#include "formats/text_extent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/recording/recording_host.h"
#include "lbm/lbm.h"

namespace {

// The number of leading bytes that `print` from column `start` keeps on the row it starts on.
std::size_t bytesPrintKeepsOnTheRow(const std::string& text, std::uint16_t start) {
  lbm::xy(start, 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    lbm::print(text.substr(i, 1));
    if (lbm::text_y != 8) return i;
  }
  return text.size();
}

TEST(TextExtent, IndexRowMeasureAgreesWithPrint) {
  testing_support::TestMachine machine;
  lbm::resetModule();
  const std::vector<std::string> texts = {
      "",
      "Ada Varn",
      std::string(62, 'a'),  // the last glyph starts at column 310
      std::string(63, 'a'),  // the 63rd would start at 315
      std::string(44, '#'),  // ends the row exactly at 313 after the last glyph
      std::string(45, '#'),
      std::string(41, '#') + "ttttt" + "TTTTT",
      "^^^^^^^x",  // circumflexes walk the pen left past column 0
      std::string(70, 'i') + "\t~<" + std::string(70, 'i'),
      std::string(40, 'm') + "\x9C\xE9" + std::string(20, 'm'),
  };
  for (const std::string& text : texts) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(lbm::bytesOnFirstPrintRow(bytes, 5), bytesPrintKeepsOnTheRow(text, 5)) << text;
  }
}

}  // namespace
