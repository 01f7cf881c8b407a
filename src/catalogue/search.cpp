#include "catalogue/search.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "catalogue/input_limits.h"
#include "formats/code_page_437.h"

namespace catalogue {

namespace {

constexpr std::size_t kSnippetBytes = 100;
constexpr std::size_t kNoSpan = 1U << 20;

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
      if (c != 0xE1) built[c] = host::cp437ToUtf8(static_cast<std::uint8_t>(c));
    }
    built[0xE4] = host::cp437ToUtf8(0xE5);  // Σ as σ
    built[0xE8] = host::cp437ToUtf8(0xED);  // Φ as φ
    return built;
  }();
  return table;
}

// The smallest run of word places on one line that holds every word, over all lines.
std::size_t closestSpan(const std::vector<std::vector<std::pair<std::uint16_t, std::uint16_t>>>& placesByWord) {
  std::map<std::uint16_t, std::vector<std::pair<std::uint16_t, std::size_t>>> byLine;  // line: (place, word)
  for (std::size_t word = 0; word < placesByWord.size(); ++word) {
    for (const auto& [line, place] : placesByWord[word]) byLine[line].emplace_back(place, word);
  }
  std::size_t best = kNoSpan;
  for (auto& [line, places] : byLine) {
    std::sort(places.begin(), places.end());
    std::vector<std::size_t> seen(placesByWord.size(), 0);
    std::size_t have = 0;
    std::size_t left = 0;
    for (std::size_t right = 0; right < places.size(); ++right) {
      if (seen[places[right].second]++ == 0) ++have;
      while (have == placesByWord.size()) {
        best = std::min<std::size_t>(best, places[right].first - places[left].first);
        if (--seen[places[left].second] == 0) --have;
        ++left;
      }
    }
  }
  return best;
}

std::string withoutTabs(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

}  // namespace

std::vector<FoldedWord> foldedWords(std::string_view cp437) {
  const auto& table = foldTable();
  std::vector<FoldedWord> words;
  FoldedWord current;
  for (std::size_t at = 0; at <= cp437.size(); ++at) {
    const std::string* folded = at < cp437.size() ? &table[static_cast<std::uint8_t>(cp437[at])] : nullptr;
    if (folded != nullptr && !folded->empty()) {
      if (current.folded.empty()) current.offset = at;
      current.folded += *folded;
      current.length = at + 1 - current.offset;
    } else if (!current.folded.empty()) {
      words.push_back(std::move(current));
      current = FoldedWord{};
    }
  }
  return words;
}

std::vector<std::string> queryWords(std::string_view utf8Query) {
  std::vector<std::string> words;
  for (FoldedWord& word : foldedWords(host::utf8ToCp437(utf8Query))) {
    if (std::find(words.begin(), words.end(), word.folded) == words.end()) words.push_back(std::move(word.folded));
  }
  return words;
}

SearchIndex::SearchIndex(const Catalogue& catalogue) {
  for (const Volume& volume : catalogue.volumes()) {
    for (const Entry& entry : volume.entries) {
      if (!entry.openable) continue;
      const auto id = static_cast<std::uint32_t>(entries_.size());
      entries_.push_back({&volume, &entry});
      const auto add = [&](std::string_view text, std::uint16_t line) {
        std::uint16_t place = 0;
        for (FoldedWord& word : foldedWords(text)) postings_[std::move(word.folded)].push_back({id, line, place++});
      };
      add(entry.name, 0);
      for (std::size_t k = 0; k < entry.lines.size(); ++k) add(entry.lines[k], static_cast<std::uint16_t>(k + 1));
    }
  }
  words_.reserve(postings_.size());
  for (const auto& [word, list] : postings_) words_.push_back(word);
  std::sort(words_.begin(), words_.end());
}

std::vector<SearchIndex::Posting> SearchIndex::postingsOf(const std::string& word, bool prefix) const {
  if (!prefix) {
    const auto found = postings_.find(word);
    return found == postings_.end() ? std::vector<Posting>{} : found->second;
  }
  std::vector<Posting> all;
  for (auto at = std::lower_bound(words_.begin(), words_.end(), word);
       at != words_.end() && at->compare(0, word.size(), word) == 0; ++at) {
    const auto& list = postings_.at(*at);
    all.insert(all.end(), list.begin(), list.end());
  }
  return all;
}

std::vector<SearchHit> SearchIndex::find(std::string_view utf8Query, bool lastWordPrefix, std::size_t most,
                                         std::size_t* total) const {
  if (total != nullptr) *total = 0;
  if (utf8Query.size() > kLongestQuery) return {};
  const std::vector<std::string> words = queryWords(utf8Query);
  if (words.empty()) return {};
  // Per entry, per word, the (line, place) where it occurs; an entry stays while it holds every
  // word so far.
  using Places = std::vector<std::vector<std::pair<std::uint16_t, std::uint16_t>>>;
  std::vector<Places> places(entries_.size());
  std::vector<bool> holds(entries_.size(), false);
  for (std::size_t w = 0; w < words.size(); ++w) {
    const std::vector<Posting> list = postingsOf(words[w], lastWordPrefix && w + 1 == words.size());
    for (const Posting& p : list) {
      if (w == 0 && !holds[p.entry]) {
        holds[p.entry] = true;
        places[p.entry].resize(words.size());
      }
      if (holds[p.entry]) places[p.entry][w].emplace_back(p.line, p.word);
    }
    bool any = false;
    for (std::size_t e = 0; e < holds.size(); ++e) {
      if (holds[e] && places[e][w].empty()) holds[e] = false;
      any = any || holds[e];
    }
    if (!any) return {};
  }
  struct Ranked {
    std::size_t nameWords;
    std::size_t count;
    std::size_t span;
    std::uint32_t entry;
  };
  std::vector<Ranked> ranked;
  for (std::uint32_t entry = 0; entry < holds.size(); ++entry) {
    if (!holds[entry]) continue;
    Ranked r{0, 0, closestSpan(places[entry]), entry};
    for (const auto& wordPlaces : places[entry]) {
      r.count += wordPlaces.size();
      if (std::any_of(wordPlaces.begin(), wordPlaces.end(), [](const auto& lp) { return lp.first == 0; }))
        ++r.nameWords;
    }
    ranked.push_back(r);
  }
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.nameWords != b.nameWords) return a.nameWords > b.nameWords;
    if (a.count != b.count) return a.count > b.count;
    if (a.span != b.span) return a.span < b.span;
    return a.entry < b.entry;
  });
  if (total != nullptr) *total = ranked.size();
  if (ranked.size() > most) ranked.resize(most);
  std::vector<SearchHit> hits;
  hits.reserve(ranked.size());
  for (const Ranked& r : ranked) {
    const Indexed& indexed = entries_[r.entry];
    SearchHit hit{indexed.volume, indexed.entry};
    hit.inName = r.nameWords == words.size();
    // The snippet: the first body line that holds a word.
    std::uint16_t line = 0;
    for (const auto& wordPlaces : places[r.entry]) {
      for (const auto& [at, place] : wordPlaces) {
        if (at != 0 && (line == 0 || at < line)) line = at;
      }
    }
    // Only the name holds the words: the entry's first line of text says what it is about.
    const auto& body = indexed.entry->lines;
    const auto firstText = std::find_if(body.begin(), body.end(), [](const std::string& l) { return !l.empty(); });
    static const std::string kNoText;
    const std::string& text = line != 0 ? body[line - 1u] : firstText != body.end() ? *firstText : kNoText;
    const std::size_t cp437Bytes = std::min(text.size(), kSnippetBytes);
    std::size_t cp437At = 0;
    for (const FoldedWord& word : foldedWords(text)) {
      if (word.offset >= cp437Bytes) break;
      const bool matches = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
        return word.folded == w || (lastWordPrefix && &w == &words.back() && word.folded.starts_with(w));
      });
      const std::string before = utf8Of(text.substr(cp437At, word.offset - cp437At));
      const std::string itself = utf8Of(text.substr(word.offset, word.length));
      hit.snippet += before;
      if (matches) hit.marks.emplace_back(hit.snippet.size(), itself.size());
      hit.snippet += itself;
      cp437At = word.offset + word.length;
    }
    if (cp437At < cp437Bytes) hit.snippet += utf8Of(text.substr(cp437At, cp437Bytes - cp437At));
    hits.push_back(std::move(hit));
  }
  return hits;
}

std::string findLine(const SearchHit& hit) {
  std::string snippet;
  std::size_t at = 0;
  for (const auto& [offset, length] : hit.marks) {
    snippet += hit.snippet.substr(at, offset - at) + "[" + hit.snippet.substr(offset, length) + "]";
    at = offset + length;
  }
  snippet += hit.snippet.substr(at);
  return hit.entry->address + "\t" + withoutTabs(utf8Of(hit.entry->wholeName)) + "\t" + withoutTabs(snippet);
}

}  // namespace catalogue
