// "Did you mean": the words of the volumes nearest to a word that finds nothing, by edit distance
// (a letter put in, left out, changed, or two side by side swapped), and a word the typed one
// begins counts as one edit away ("marche" is near "marchetti"). Only near words are offered: one
// edit for a word of up to four letters, two up to seven, three beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

struct KnownWord {
  std::string word;         // folded
  std::uint32_t count = 0;  // how often the volumes hold it
};

// The nearest of `known` to `typed` (folded), at most `most`, nearest first and the commoner of
// two as near first; none when no word is near enough.
std::vector<std::string> nearestWords(std::string_view typed, const std::vector<KnownWord>& known,
                                      std::size_t most = 3);

// The edit distance of two words, letters swapped side by side counting as one edit; stops
// counting past `limit` (and gives limit + 1).
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit);

}  // namespace catalogue
