// The words of the volumes as search reads them: letters in lower case without their accents
// ("Café" gives "cafe", "Straße" gives "strasse"), digits as they are; every other byte ends a word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// The words of code page 437 text, each folded, with the offset and length of its bytes in the text.
struct FoldedWord {
  std::string folded;
  std::size_t offset = 0;
  std::size_t length = 0;
};
std::vector<FoldedWord> foldedWords(std::string_view cp437);

// The folded words of a query typed in UTF-8, each once, in the order typed. Pure over bytes: any
// input gives a (maybe empty) list.
std::vector<std::string> queryWords(std::string_view utf8Query);

}  // namespace catalogue
