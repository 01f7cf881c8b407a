/*
 * Splits code page 437 text into words and folds them through a table with one slot for each byte
 * value. The table is built on first use in two steps: foldTable spells out the folded forms as
 * strings, and foldedBytes packs them into three-byte slots for forEachFoldedWord. Queries are
 * converted from UTF-8 and then take the same path as the volumes' text, so both fold alike.
 */
#include "catalogue/folded_words.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "formats/code_page_437.h"

namespace catalogue {

namespace {

// How each code page 437 byte reads in a word: its folded form, or empty when it ends a word.
const std::array<std::string, 256>& foldTable() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> built;
    for (int c = '0'; c <= '9'; ++c) built[c] = std::string(1, static_cast<char>(c));
    for (int c = 'a'; c <= 'z'; ++c) built[c] = std::string(1, static_cast<char>(c));
    for (int c = 'A'; c <= 'Z'; ++c) built[c] = std::string(1, static_cast<char>(c - 'A' + 'a'));
    const std::map<std::uint8_t, std::string_view> letters{
        {0x80, "c"}, {0x81, "u"}, {0x82, "e"}, {0x83, "a"},  {0x84, "a"},  {0x85, "a"},  {0x86, "a"},
        {0x87, "c"}, {0x88, "e"}, {0x89, "e"}, {0x8A, "e"},  {0x8B, "i"},  {0x8C, "i"},  {0x8D, "i"},
        {0x8E, "a"}, {0x8F, "a"}, {0x90, "e"}, {0x91, "ae"}, {0x92, "ae"}, {0x93, "o"},  {0x94, "o"},
        {0x95, "o"}, {0x96, "u"}, {0x97, "u"}, {0x98, "y"},  {0x99, "o"},  {0x9A, "u"},  {0xA0, "a"},
        {0xA1, "i"}, {0xA2, "o"}, {0xA3, "u"}, {0xA4, "n"},  {0xA5, "n"},  {0xE1, "ss"},
    };
    for (const auto& [code, folded] : letters) built[code] = std::string(folded);
    // The Greek letters stay themselves, capitals as their small letters.
    for (int c = 0xE0; c <= 0xEE; ++c) {
      // 0xE1 lies inside this range but already folds to "ss", which this loop would overwrite.
      if (c != 0xE1) built[c] = host::cp437ToUtf8(static_cast<std::uint8_t>(c));
    }
    // These two lines must follow the loop, which has just given both capitals their own forms.
    built[0xE4] = host::cp437ToUtf8(0xE5);  // Σ as σ
    built[0xE8] = host::cp437ToUtf8(0xED);  // Φ as φ
    return built;
  }();
  return table;
}

}  // namespace

const std::array<FoldedByte, 256>& foldedBytes() {
  static const std::array<FoldedByte, 256> table = [] {
    std::array<FoldedByte, 256> built{};
    for (std::size_t code = 0; code < built.size(); ++code) {
      const std::string& folded = foldTable()[code];
      // "ae" gives length 2 and leaves the third byte zero; forEachFoldedWord copies all three but
      // advances by the length, so the next byte's form overwrites the spare one.
      built[code].length = static_cast<std::uint8_t>(std::min(folded.size(), built[code].bytes.size()));
      std::copy_n(folded.begin(), built[code].length, built[code].bytes.begin());
    }
    return built;
  }();
  return table;
}

std::vector<FoldedWord> foldedWords(std::string_view cp437) {
  std::vector<FoldedWord> words;
  std::string scratch;
  forEachFoldedWord(cp437, scratch, [&](std::string_view folded, std::size_t offset, std::size_t length) {
    // `folded` points into `scratch`, which the next word overwrites, so it is copied here.
    words.push_back({std::string(folded), offset, length});
  });
  return words;
}

std::vector<std::string> queryWords(std::string_view utf8Query) {
  std::vector<std::string> words;
  for (FoldedWord& word : foldedWords(host::utf8ToCp437(utf8Query))) {
    // Words are compared after folding, so "Café cafe" gives "cafe" once.
    if (std::find(words.begin(), words.end(), word.folded) == words.end()) words.push_back(std::move(word.folded));
  }
  return words;
}

}  // namespace catalogue
