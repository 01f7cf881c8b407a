#include "catalogue/suggestions.h"

#include <algorithm>
#include <array>
#include <bit>

namespace catalogue {

namespace {

constexpr std::size_t kPrefixFrom = 4;  // a typed word this long may be the start of a longer one

std::size_t editsAllowed(std::size_t length) {
  if (length <= 4) return 1;
  if (length <= 7) return 2;
  return 3;
}

// The bytes a word holds, each as one of 64 bits (by its low six bits).
std::uint64_t lettersOf(std::string_view word) {
  std::uint64_t letters = 0;
  for (const char c : word) letters |= std::uint64_t{1} << (static_cast<unsigned char>(c) & 63U);
  return letters;
}

// Never more than the edits the typed word needs to become `word`: each bit one of them has and the
// other lacks stands for bytes that must all be changed, put in or left out, each by an edit of its
// own. A word that far apart is passed by without its table of edits.
std::size_t lettersApart(std::uint64_t typedLetters, std::string_view word) {
  const std::uint64_t letters = lettersOf(word);
  return static_cast<std::size_t>(
      std::max(std::popcount(typedLetters & ~letters), std::popcount(letters & ~typedLetters)));
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t longer = std::max(a.size(), b.size());
  const std::size_t shorter = std::min(a.size(), b.size());
  const std::size_t far = limit + 1;  // every count past the limit is the same
  if (longer - shorter > limit) return far;
  // Three rows of the table (two back for a swap), and of each only the band of columns within
  // `limit` of the diagonal: a cell outside it is past the limit already. Suggestions compare one
  // word with every word of the volumes, so the rows are on the stack for a word of usual length.
  constexpr std::size_t kOnStack = 64;
  const std::size_t width = b.size() + 1;
  std::array<std::size_t, 3 * kOnStack> stack{};
  std::vector<std::size_t> heap;
  std::size_t* cells = stack.data();
  if (width > kOnStack) {
    heap.resize(3 * width);
    cells = heap.data();
  }
  std::size_t* before = cells;
  std::size_t* last = cells + width;
  std::size_t* row = cells + 2 * width;
  for (std::size_t j = 0; j < width; ++j) last[j] = std::min(j, far);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const std::size_t from = i > limit ? i - limit : 1;
    const std::size_t to = std::min(b.size(), i + limit);
    row[from - 1] = from == 1 ? std::min(i, far) : far;
    if (to < b.size()) row[to + 1] = far;
    std::size_t least = row[from - 1];
    for (std::size_t j = from; j <= to; ++j) {
      const std::size_t change = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      std::size_t cell = std::min({last[j] + 1, row[j - 1] + 1, change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) cell = std::min(cell, before[j - 2] + 1);
      row[j] = std::min(cell, far);
      least = std::min(least, row[j]);
    }
    if (least > limit) return far;
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[b.size()], far);
}

std::vector<std::string> nearestWords(std::string_view typed, const std::vector<KnownWord>& known, std::size_t most) {
  const std::size_t allowed = editsAllowed(typed.size());
  // (edits, then the commoner first) as one number, and the word's place in `known`.
  constexpr std::uint32_t kMostCount = 0xFFFFFF;
  std::vector<std::pair<std::size_t, std::size_t>> near;
  const std::uint64_t typedLetters = lettersOf(typed);
  for (std::size_t k = 0; k < known.size(); ++k) {
    const KnownWord& candidate = known[k];
    if (candidate.word == typed) continue;
    std::size_t edits = allowed + 1;
    if (typed.size() >= kPrefixFrom && candidate.word.starts_with(typed)) {
      edits = 1;
    } else if (std::max(typed.size(), candidate.word.size()) - std::min(typed.size(), candidate.word.size()) <=
                   allowed &&
               lettersApart(typedLetters, candidate.word) <= allowed) {
      edits = editDistance(typed, candidate.word, allowed);
    }
    if (edits > allowed) continue;
    near.emplace_back(edits << 24 | (kMostCount - std::min(candidate.count, kMostCount)), k);
  }
  std::sort(near.begin(), near.end());
  std::vector<std::string> words;
  for (const auto& [rank, k] : near) {
    if (words.size() == most || rank >> 24 > near.front().first >> 24) break;
    words.push_back(known[k].word);
  }
  return words;
}

}  // namespace catalogue
