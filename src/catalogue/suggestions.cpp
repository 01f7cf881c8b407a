#include "catalogue/suggestions.h"

#include <algorithm>
#include <numeric>

namespace catalogue {

namespace {

constexpr std::size_t kPrefixFrom = 4;  // a typed word this long may be the start of a longer one

std::size_t editsAllowed(std::size_t length) {
  if (length <= 4) return 1;
  if (length <= 7) return 2;
  return 3;
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t longer = std::max(a.size(), b.size());
  const std::size_t shorter = std::min(a.size(), b.size());
  if (longer - shorter > limit) return limit + 1;
  // Three rows of the table: two back for a swap.
  std::vector<std::size_t> before(b.size() + 1);
  std::vector<std::size_t> last(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(last.begin(), last.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
      least = std::min(least, row[j]);
    }
    if (least > limit) return limit + 1;
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[b.size()], limit + 1);
}

std::vector<std::string> nearestWords(std::string_view typed, const std::vector<KnownWord>& known, std::size_t most) {
  const std::size_t allowed = editsAllowed(typed.size());
  // (edits, then the commoner first) as one number, and the word's place in `known`.
  constexpr std::uint32_t kMostCount = 0xFFFFFF;
  std::vector<std::pair<std::size_t, std::size_t>> near;
  for (std::size_t k = 0; k < known.size(); ++k) {
    const KnownWord& candidate = known[k];
    if (candidate.word == typed) continue;
    std::size_t edits = editDistance(typed, candidate.word, allowed);
    if (typed.size() >= kPrefixFrom && candidate.word.starts_with(typed)) edits = std::min<std::size_t>(edits, 1);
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
