// The words of search: Snowball's stemmer and the "did you mean" suggestions. The input is the
// typed word, a NUL, then the volumes' words one to a line (up to 512 bytes of them, each once, counted
// by its place). A word's stem is the same each time and empty only for an empty word; the edit
// distance is the same both ways, 0 only for equal words, never past the longer one's length and,
// past its limit, the limit and one; a suggestion is one of the known words, at most the number
// asked, none twice, and near: within three edits, or begun by the typed word.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/suggestions.h"
#include "catalogue/word_stems.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kLargestKnownWords = 512;
// A word is no longer than this: longer typed or known ones are cut (the distance is quadratic).
constexpr std::size_t kLongestWord = 64;

const catalogue::WordStems& stems() {
  static const catalogue::WordStems made;
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), std::min(size, kLargestKnownWords));
  const std::size_t nul = input.find('\0');
  const std::string_view typed = input.substr(0, std::min(nul, kLongestWord));
  std::vector<catalogue::KnownWord> known;
  if (nul != std::string_view::npos) {
    std::string_view rest = input.substr(nul + 1);
    std::uint32_t count = 1;
    std::set<std::string_view> taken;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string_view word = rest.substr(0, std::min(end, kLongestWord));
      // The volumes' words are each known once, with their count.
      if (!word.empty() && taken.insert(word).second) known.push_back({std::string(word), count++});
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }

  const std::string stem = stems().of(typed);
  if (stem != stems().of(typed)) fuzzing::broken("a stem that changes");
  if (stem.empty() != typed.empty()) fuzzing::broken("an empty stem of a word, or a stem of nothing");

  for (const catalogue::KnownWord& word : known) {
    const std::size_t limit = std::max(typed.size(), word.word.size());
    const std::size_t there = catalogue::editDistance(typed, word.word, limit);
    if (there != catalogue::editDistance(word.word, typed, limit)) fuzzing::broken("a distance one way only");
    if ((there == 0) != (typed == word.word)) fuzzing::broken("a distance of 0 between two words");
    if (there > limit) fuzzing::broken("a distance past the longer word");
    if (there > 2 && catalogue::editDistance(typed, word.word, 2) != 3) fuzzing::broken("a limit not kept");
  }

  const std::vector<std::string> near = catalogue::nearestWords(typed, known, 3);
  if (near.size() > 3) fuzzing::broken("more suggestions than asked");
  std::set<std::string> seen;
  for (const std::string& word : near) {
    if (!seen.insert(word).second) fuzzing::broken("a suggestion twice");
    if (std::none_of(known.begin(), known.end(), [&](const catalogue::KnownWord& k) { return k.word == word; })) {
      fuzzing::broken("a suggestion that is no known word");
    }
    if (catalogue::editDistance(typed, word, 3) > 3 && !word.starts_with(typed)) fuzzing::broken("a far suggestion");
  }
  return 0;
}
