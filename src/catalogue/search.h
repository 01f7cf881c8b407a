// Search across every volume: the entries whose name or text hold all the words of a query, whole
// words, case and the accents of code page 437's letters ignored, best matches first. The index is
// built once from a catalogue; a query only looks words up in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"

namespace catalogue {

// The words of code page 437 text, each folded: letters in lower case without their accents
// ("Café" gives "cafe", "Straße" gives "strasse"), digits as they are; every other byte ends a word.
// Each word comes with the offset and length of its bytes in the text.
struct FoldedWord {
  std::string folded;
  std::size_t offset = 0;
  std::size_t length = 0;
};
std::vector<FoldedWord> foldedWords(std::string_view cp437);

// The folded words of a query typed in UTF-8 (characters outside code page 437 are dropped), each
// once, in the order typed. Pure over bytes: any input gives a (maybe empty) list.
std::vector<std::string> queryWords(std::string_view utf8Query);

struct SearchHit {
  const Volume* volume = nullptr;
  const Entry* entry = nullptr;
  std::string snippet;  // UTF-8: the first body line holding a word (else the first line of text)
  std::vector<std::pair<std::size_t, std::size_t>> marks;  // the words in it: byte offset, length
  bool inName = false;                                     // every word is in the entry's name
};

class SearchIndex {
 public:
  explicit SearchIndex(const Catalogue& catalogue);

  // Every entry that holds all the words of `utf8Query`, best first: all words in the name, then
  // more of them in the name, then more occurrences, then the words closer together on one line.
  // With `lastWordPrefix` the last word also matches the words it begins (for results as the user
  // types). No words, no hits.
  // Only the first `most` hits are made (their snippets cost the most); `total`, when given, gets
  // the number of all.
  std::vector<SearchHit> find(std::string_view utf8Query, bool lastWordPrefix = false,
                              std::size_t most = static_cast<std::size_t>(-1), std::size_t* total = nullptr) const;

 private:
  struct Posting {
    std::uint32_t entry;  // into entries_
    std::uint16_t line;   // 0 for the name, k + 1 for body line k
    std::uint16_t word;   // the word's place in its line
  };
  struct Indexed {
    const Volume* volume;
    const Entry* entry;
  };
  std::vector<Posting> postingsOf(const std::string& word, bool prefix) const;

  std::vector<Indexed> entries_;
  std::unordered_map<std::string, std::vector<Posting>> postings_;
  std::vector<std::string> words_;  // every word of the index, sorted, for prefix look-ups
};

// A hit as `--find` prints it: address, name and snippet separated by tabs, the words in the
// snippet marked as [word].
std::string findLine(const SearchHit& hit);

}  // namespace catalogue
