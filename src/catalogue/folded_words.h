// The words of the volumes as search reads them: letters in lower case without their accents
// ("Café" gives "cafe", "Straße" gives "strasse"), digits as they are; every other byte ends a word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace catalogue {

// The words of code page 437 text, each folded, with the offset and length of its bytes in the text.
struct FoldedWord {
  std::string folded;
  std::size_t offset = 0;
  std::size_t length = 0;
};
std::vector<FoldedWord> foldedWords(std::string_view cp437);

// How each code page 437 byte reads in a word: its folded bytes (at most three), none when it ends a word.
struct FoldedByte {
  std::array<char, 3> bytes{};
  std::uint8_t length = 0;
};
const std::array<FoldedByte, 256>& foldedBytes();

// The same words one by one, `word(folded, offset, length)`, folded into `scratch` (its room kept
// from one call to the next): what an index of every word of the volumes reads them with.
template <class Word>
void forEachFoldedWord(std::string_view cp437, std::string& scratch, Word&& word) {
  const std::array<FoldedByte, 256>& table = foldedBytes();
  // Room for the longest word the text can hold, every byte folded to three.
  constexpr std::size_t kMostFolded = std::tuple_size_v<decltype(FoldedByte::bytes)>;
  if (scratch.size() < cp437.size() * kMostFolded) scratch.resize(cp437.size() * kMostFolded);
  char* const begin = scratch.data();
  char* end = begin;
  std::size_t start = 0;
  for (std::size_t at = 0; at < cp437.size(); ++at) {
    const FoldedByte& folded = table[static_cast<std::uint8_t>(cp437[at])];
    if (folded.length != 0) {
      if (end == begin) start = at;
      end[0] = folded.bytes[0];
      end[1] = folded.bytes[1];
      end[2] = folded.bytes[2];
      end += folded.length;
    } else if (end != begin) {
      word(std::string_view(begin, static_cast<std::size_t>(end - begin)), start, at - start);
      end = begin;
    }
  }
  if (end != begin) word(std::string_view(begin, static_cast<std::size_t>(end - begin)), start, cp437.size() - start);
}

// The folded words of a query typed in UTF-8, each once, in the order typed. Pure over bytes: any
// input gives a (maybe empty) list.
std::vector<std::string> queryWords(std::string_view utf8Query);

}  // namespace catalogue
