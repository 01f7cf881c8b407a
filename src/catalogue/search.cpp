#include "catalogue/search.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "catalogue/address.h"
#include "catalogue/input_limits.h"
#include "catalogue/volume_text.h"

namespace catalogue {

namespace {

constexpr std::size_t kSnippetBytes = 100;
constexpr std::size_t kNoSpan = std::numeric_limits<std::size_t>::max();
constexpr std::uint32_t kNoWord = std::numeric_limits<std::uint32_t>::max();
// Words this many places apart never make a phrase: after the name, and at a line without words.
constexpr std::uint32_t kGap = 2;

std::uint64_t placeKey(std::uint32_t entry, std::uint32_t ordinal) {
  return static_cast<std::uint64_t>(entry) << 32 | ordinal;
}

MatchKind worse(MatchKind a, MatchKind b) { return std::max(a, b); }

// What a section's text takes of an entry under its heading.
struct Listed {
  EntryKind kind;
  bool closing;
  bool openable;
  std::string_view name;  // as the index shows it
};

// The text of a section: the entries under its heading, up to the next heading; `at(k)` lists entry k
// of the heading's `count`.
template <class At>
std::string sectionText(std::size_t heading, std::size_t count, At at) {
  std::string text;
  for (std::size_t k = heading + 1u; k < count; ++k) {
    const Listed entry = at(static_cast<std::uint16_t>(k));
    if (entry.kind == EntryKind::heading || entry.closing || text.size() >= kSnippetBytes) break;
    if (!entry.openable) continue;
    if (!text.empty()) text += "; ";
    text += entry.name;
  }
  return text.substr(0, kSnippetBytes);
}

}  // namespace

// The words of one line of an entry (0 its name), their places counted on from `ordinal`.
void SearchIndex::addWords(std::uint32_t id, std::uint32_t& ordinal, std::string_view text, std::uint16_t line,
                           std::string& folded) {
  const std::uint32_t before = ordinal;
  forEachFoldedWord(text, folded, [&](std::string_view word, std::size_t offset, std::size_t length) {
    // An index for one query reads past the words it cannot match: they count as places only.
    if (!keeps(word)) {
      ++ordinal;
      return;
    }
    const std::uint32_t hash = hashOf(word);
    std::size_t slot = slotOf(word, hash);
    if (slots_[slot] == 0) {
      slots_[slot] = static_cast<std::uint32_t>(words_.size() + 1);
      words_.emplace_back(word);
      hashes_.push_back(hash);
      counts_.push_back(0);
      if (2 * words_.size() > slots_.size()) growSlots();
      slot = slotOf(word, hash);
    }
    const std::uint32_t known = slots_[slot] - 1;
    ++counts_[known];
    const Posting posting{id, ordinal++, line, static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(length)};
    read_.push_back({known, posting});
  });
  if (ordinal == before) ordinal += kGap;
}

SearchIndex::SearchIndex(const Catalogue& catalogue) {
  std::string folded;  // each word as it is read, in one buffer for them all
  for (const Volume& volume : catalogue.volumes()) {
    for (const Entry& entry : volume.entries) {
      const bool section = entry.kind == EntryKind::heading && !entry.closing;
      if (!entry.openable && !section) continue;
      const auto id = static_cast<std::uint32_t>(entries_.size());
      entries_.push_back({&volume, &entry, section, entry.kind, nullptr, entry.number});
      std::uint32_t ordinal = 0;
      addWords(id, ordinal, entry.name, 0, folded);
      ordinal += kGap;
      if (section) continue;
      for (std::size_t k = 0; k < entry.lines.size(); ++k) {
        addWords(id, ordinal, entry.lines[k], static_cast<std::uint16_t>(k + 1), folded);
      }
    }
  }
  sortPostings();
  addStems();
}

SearchIndex::SearchIndex(std::vector<std::unique_ptr<const VolumeBytes>> pack) : pack_(std::move(pack)) {
  indexPack();
  // An index from the files answers a query or few: a stem's words are found when one asks (wordsOfStem).
}

SearchIndex::SearchIndex(std::vector<std::unique_ptr<const VolumeBytes>> pack, std::string_view utf8Query)
    : pack_(std::move(pack)) {
  Query query;
  if (utf8Query.size() <= kLongestQuery) query = parseQuery(utf8Query);
  for (const QueryPhrase& phrase : query.phrases) {
    for (const QueryTerm& term : phrase.terms) {
      keptFor_.push_back({term.word, term.prefix, phrase.quoted ? std::string() : stems_.of(term.word)});
    }
  }
  forQuery_ = std::move(query);
  indexPack();
  // A word the volumes do not hold as written is offered its nearest words, whose postings are
  // not kept: such a query is answered from an index of every word.
  const bool everyWordHeld = std::all_of(keptFor_.begin(), keptFor_.end(), [&](const KeptFor& term) {
    if (wordId(term.word) != kNoWord) return true;
    return term.prefix && std::any_of(words_.begin(), words_.end(),
                                      [&](const std::string& word) { return word.starts_with(term.word); });
  });
  if (everyWordHeld) return;
  keptFor_.clear();  // every word's postings are kept from here
  entries_.clear();
  slots_.assign(slots_.size(), 0);
  hashes_.clear();
  words_.clear();
  counts_.clear();
  indexPack();
}

// Whether a word read is indexed: every word in an index of every word; in an index for one query,
// the words its terms can match (as written, as begun by a prefix, or by their stems: see
// wordsOfStem for the words that can share one), each word that may share a stem stemmed once.
bool SearchIndex::keeps(std::string_view word) {
  if (keptFor_.empty()) return true;
  bool stemLater = false;
  for (const KeptFor& term : keptFor_) {
    if (word == term.word || (term.prefix && word.starts_with(term.word))) return true;
    stemLater = stemLater || (!term.stem.empty() && word.size() >= term.stem.size() && word[0] == term.stem[0]);
  }
  if (!stemLater) return false;
  const auto decided = stemDecided_.find(word);
  if (decided != stemDecided_.end()) return decided->second;
  const std::string stem = stems_.of(word);
  const bool mate =
      std::any_of(keptFor_.begin(), keptFor_.end(), [&](const KeptFor& term) { return term.stem == stem; });
  stemDecided_.emplace(std::string(word), mate);
  return mate;
}

void SearchIndex::indexPack() {
  std::string folded;
  for (const auto& read : pack_) {
    const VolumeText& text = read->text;
    for (std::size_t number = 0; number < text.entries(); ++number) {
      const auto n = static_cast<std::uint16_t>(number);
      const EntryKind kind = text.kinds[n];
      const bool section = kind == EntryKind::heading && n != text.subjects;
      if (!read->openable(n) && !section) continue;
      const auto id = static_cast<std::uint32_t>(entries_.size());
      entries_.push_back({&read->volume, nullptr, section, kind, read.get(), n});
      std::uint32_t ordinal = 0;
      addWords(id, ordinal, text.wholeName(n).substr(0, kIndexNameBytes), 0, folded);
      ordinal += kGap;
      if (section) continue;
      const std::uint16_t first = text.firstBodyLine(n);
      for (std::uint16_t line = first; line < text.bodyEnd(n); ++line) {
        addWords(id, ordinal, text.text(line), static_cast<std::uint16_t>(line - first + 1), folded);
      }
    }
  }
  sortPostings();
}

// Every word's postings in one array, word after word, each word's in the order read (by entry and
// place): two passes over the words as read, in place of a growing list for every word.
void SearchIndex::sortPostings() {
  postingStarts_.assign(words_.size() + 1, 0);
  for (const ReadWord& word : read_) ++postingStarts_[word.id + 1];
  for (std::size_t id = 1; id < postingStarts_.size(); ++id) postingStarts_[id] += postingStarts_[id - 1];
  postings_.resize(read_.size());
  std::vector<std::uint32_t> next(postingStarts_.begin(), postingStarts_.end() - 1);
  for (const ReadWord& word : read_) postings_[next[word.id]++] = word.posting;
  read_ = {};
}

void SearchIndex::addStems() {
  for (std::uint32_t id = 0; id < words_.size(); ++id) {
    auto [at, isNew] = stemIds_.try_emplace(stems_.of(words_[id]), static_cast<std::uint32_t>(wordsOfStem_.size()));
    if (isNew) wordsOfStem_.emplace_back();
    wordsOfStem_[at->second].push_back(id);
  }
  stemsMade_ = true;
}

// The words whose stem is `stem`, in the order of their ids. Without the table of every word's
// stem (an index for one query) only the words that may have it are stemmed: the English stemmer
// rewrites a word's ending only, so a word keeps its first letter and is never shorter than its stem.
std::vector<std::uint32_t> SearchIndex::wordsOfStem(const std::string& stem) const {
  if (stemsMade_) {
    const auto found = stemIds_.find(stem);
    return found == stemIds_.end() ? std::vector<std::uint32_t>{} : wordsOfStem_[found->second];
  }
  std::vector<std::uint32_t> words;
  if (stem.empty()) return words;
  for (std::uint32_t id = 0; id < words_.size(); ++id) {
    const std::string& word = words_[id];
    if (word.size() >= stem.size() && word[0] == stem[0] && stems_.of(word) == stem) words.push_back(id);
  }
  return words;
}

// Every word with how often the volumes hold it, for suggestions: made when first asked for.
const std::vector<KnownWord>& SearchIndex::knownWords() const {
  if (known_.empty()) {
    known_.reserve(words_.size());
    for (std::uint32_t id = 0; id < words_.size(); ++id) {
      known_.push_back({words_[id], counts_[id]});
    }
  }
  return known_;
}

const Entry& SearchIndex::entryOf(const Indexed& indexed) const {
  if (indexed.entry == nullptr) indexed.entry = &made_.emplace_back(indexed.pack->entry(indexed.number));
  return *indexed.entry;
}

std::string SearchIndex::sectionOf(const Indexed& indexed) const {
  if (indexed.pack == nullptr) {
    const Volume& volume = *indexed.volume;
    return sectionText(indexed.number, volume.entries.size(), [&](std::uint16_t k) {
      const Entry& entry = volume.entries[k];
      return Listed{entry.kind, entry.closing, entry.openable, entry.name};
    });
  }
  const VolumeBytes& read = *indexed.pack;
  return sectionText(indexed.number, read.text.entries(), [&](std::uint16_t k) {
    return Listed{read.text.kinds[k], k == read.text.subjects, read.openable(k),
                  read.text.wholeName(k).substr(0, kIndexNameBytes)};
  });
}

// FNV-1a: a few instructions a byte, and words are short.
std::uint32_t SearchIndex::hashOf(std::string_view word) {
  std::uint32_t hash = 2166136261U;
  for (const char byte : word) hash = (hash ^ static_cast<std::uint8_t>(byte)) * 16777619U;
  return hash;
}

// The slot that holds the word, or the empty one where it would go.
std::size_t SearchIndex::slotOf(std::string_view word, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = slots_[slot];
    if (held == 0 || (hashes_[held - 1] == hash && words_[held - 1] == word)) return slot;
  }
}

void SearchIndex::growSlots() {
  std::vector<std::uint32_t> slots(2 * slots_.size(), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t id = 0; id < words_.size(); ++id) {
    std::size_t slot = hashes_[id] & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = id + 1;
  }
  slots_ = std::move(slots);
}

std::uint32_t SearchIndex::wordId(const std::string& word) const {
  const std::uint32_t held = slots_[slotOf(word, hashOf(word))];
  return held == 0 ? kNoWord : held - 1;
}

// The words of the volumes a term stands for: itself (and the words it begins, for a prefix), the
// words of its stem unless it is quoted, and only when there are none of those, the nearest.
std::vector<SearchIndex::Candidate> SearchIndex::candidatesOf(const QueryTerm& term, bool quoted,
                                                              Suggestion& suggestion) const {
  std::vector<Candidate> candidates;
  std::vector<char> taken(words_.size(), 0);
  const auto add = [&](std::uint32_t id, MatchKind match) {
    if (taken[id] == 0) candidates.push_back({id, match});
    taken[id] = 1;
  };
  if (const std::uint32_t id = wordId(term.word); id != kNoWord) add(id, MatchKind::exact);
  if (term.prefix) {
    for (std::uint32_t id = 0; id < words_.size(); ++id) {
      if (words_[id].starts_with(term.word)) add(id, MatchKind::exact);
    }
  }
  // A word the volumes do not hold as written may be a slip of one letter ("Hadly", whose stem
  // is that of "had"): a word one edit away is offered before the word's stems.
  std::vector<std::string> near;
  const bool held = !candidates.empty();
  if (!held) near = nearestWords(term.word, knownWords());
  const bool slip = !near.empty() && editDistance(term.word, near.front(), 1) <= 1;
  if (!quoted && !slip) {
    for (const std::uint32_t id : wordsOfStem(stems_.of(term.word))) add(id, MatchKind::stemmed);
  }
  if (candidates.empty() && !near.empty()) {
    suggestion.typed = term.word;
    suggestion.words = std::move(near);
    for (const std::string& word : suggestion.words) add(wordId(word), MatchKind::suggested);
  }
  return candidates;
}

// The posting of one of a term's words at a place of an entry: each word's postings are in the
// order of their entries and places.
std::optional<std::pair<const SearchIndex::Posting*, MatchKind>> SearchIndex::postingAt(
    const std::vector<Candidate>& candidates, std::uint32_t entry, std::uint32_t ordinal) const {
  for (const Candidate& candidate : candidates) {
    const std::span<const Posting> list = postingsOf(candidate.word);
    const auto at =
        std::lower_bound(list.begin(), list.end(), placeKey(entry, ordinal),
                         [](const Posting& p, std::uint64_t key) { return placeKey(p.entry, p.ordinal) < key; });
    if (at != list.end() && at->entry == entry && at->ordinal == ordinal) return std::make_pair(&*at, candidate.match);
  }
  return std::nullopt;
}

SearchIndex::Matches SearchIndex::match(const Query& query) const {
  Matches matches;
  for (const QueryPhrase& phrase : query.phrases) {
    std::vector<PhraseMatch>& found = matches.byPhrase.emplace_back();
    std::vector<std::vector<Candidate>> terms;
    for (const QueryTerm& term : phrase.terms) {
      Suggestion suggestion;
      terms.push_back(candidatesOf(term, phrase.quoted, suggestion));
      if (!suggestion.words.empty()) matches.suggestions.push_back(std::move(suggestion));
    }
    if (terms.size() == 1) {
      for (const Candidate& candidate : terms[0]) {
        for (const Posting& posting : postingsOf(candidate.word)) {
          found.push_back({posting.entry, candidate.match, static_cast<std::uint32_t>(matches.words.size())});
          matches.words.push_back(&posting);
        }
      }
      continue;
    }
    // A phrase: from each place of its rarest word, its other words at the places around it.
    std::size_t anchor = 0;
    std::vector<std::size_t> sizes;
    for (const auto& candidates : terms) {
      std::size_t size = 0;
      for (const Candidate& candidate : candidates) size += postingsOf(candidate.word).size();
      sizes.push_back(size);
    }
    anchor = static_cast<std::size_t>(std::min_element(sizes.begin(), sizes.end()) - sizes.begin());
    std::vector<const Posting*> words(terms.size());
    for (const Candidate& candidate : terms[anchor]) {
      for (const Posting& posting : postingsOf(candidate.word)) {
        if (posting.ordinal < anchor) continue;
        const std::uint32_t start = posting.ordinal - static_cast<std::uint32_t>(anchor);
        MatchKind kind = candidate.match;
        bool whole = true;
        for (std::size_t t = 0; t < terms.size() && whole; ++t) {
          if (t == anchor) {
            words[t] = &posting;
            continue;
          }
          const std::optional<std::pair<const Posting*, MatchKind>> there =
              postingAt(terms[t], posting.entry, start + static_cast<std::uint32_t>(t));
          whole = there.has_value();
          if (whole) {
            words[t] = there->first;
            kind = worse(kind, there->second);
          }
        }
        if (!whole) continue;
        found.push_back({posting.entry, kind, static_cast<std::uint32_t>(matches.words.size())});
        matches.words.insert(matches.words.end(), words.begin(), words.end());
      }
    }
  }
  return matches;
}

SearchResult SearchIndex::search(std::string_view utf8Query, const SearchOptions& options) const {
  SearchResult result;
  if (utf8Query.size() > kLongestQuery) return result;
  const Query query = parseQuery(utf8Query, options.lastWordPrefix);
  if (query.empty()) return result;
  if (forQuery_ && query.phrases != forQuery_->phrases) {
    throw std::logic_error("a search index made for one query was asked another");
  }
  const Matches matches = match(query);
  result.suggestions = matches.suggestions;
  const std::size_t phrases = query.phrases.size();
  // Per entry: the phrases it holds, its worst match kind over them, and its matches.
  std::vector<std::size_t> held(entries_.size(), 0);
  std::vector<MatchKind> kind(entries_.size(), MatchKind::exact);
  for (const std::vector<PhraseMatch>& found : matches.byPhrase) {
    std::vector<int> best(entries_.size(), -1);
    for (const PhraseMatch& m : found) {
      if (best[m.entry] < 0 || static_cast<int>(m.match) < best[m.entry]) best[m.entry] = static_cast<int>(m.match);
    }
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      if (best[e] < 0) continue;
      ++held[e];
      kind[e] = worse(kind[e], static_cast<MatchKind>(best[e]));
    }
  }
  struct Ranked {
    MatchKind match;
    std::size_t nameWords;
    std::size_t count;
    std::size_t span;
    std::uint32_t entry;
  };
  std::vector<std::vector<MatchAt>> entryMatches(entries_.size());
  for (std::size_t p = 0; p < phrases; ++p) {
    const std::vector<PhraseMatch>& found = matches.byPhrase[p];
    for (std::size_t i = 0; i < found.size(); ++i) {
      const std::uint32_t e = found[i].entry;
      if (held[e] != phrases || (!options.hidden && entries_[e].kind == EntryKind::hidden)) continue;
      entryMatches[e].push_back({p, i});
    }
  }
  std::vector<Ranked> ranked;
  for (std::uint32_t entry = 0; entry < entryMatches.size(); ++entry) {
    const std::vector<MatchAt>& list = entryMatches[entry];
    if (list.empty()) continue;
    Ranked r{kind[entry], 0, list.size(), kNoSpan, entry};
    // The phrases in the name, and the smallest run of word places on one line that holds them all.
    std::vector<char> inName(phrases, 0);
    // (line and place as one number, phrase): a word's place in an entry is below 2^16.
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (const auto& [p, i] : list) {
      const Posting& first = *matches.words[matches.byPhrase[p][i].firstWord];
      if (first.line == 0) inName[p] = 1;
      places.emplace_back(static_cast<std::size_t>(first.line) << 16 | first.ordinal, p);
    }
    r.nameWords = static_cast<std::size_t>(std::count(inName.begin(), inName.end(), 1));
    std::sort(places.begin(), places.end());
    for (std::size_t from = 0; from < places.size();) {
      std::size_t to = from;
      while (to < places.size() && places[to].first >> 16 == places[from].first >> 16) ++to;
      std::vector<std::size_t> seen(phrases, 0);
      std::size_t have = 0;
      for (std::size_t left = from, right = from; right < to; ++right) {
        if (seen[places[right].second]++ == 0) ++have;
        for (; have == phrases; ++left) {
          r.span = std::min<std::size_t>(r.span, places[right].first - places[left].first);
          if (--seen[places[left].second] == 0) --have;
        }
      }
      from = to;
    }
    ranked.push_back(r);
  }
  // The order as two numbers (match kind, fewer phrases missing from the name, more matches; then
  // the shorter span, the earlier entry), each field within its bits: a query's phrases and an
  // entry's matches and places are far below them.
  std::vector<std::pair<std::size_t, std::size_t>> order;
  for (std::size_t k = 0; k < ranked.size(); ++k) {
    const Ranked& r = ranked[k];
    order.emplace_back(static_cast<std::size_t>(r.match) << 28 |
                           std::min<std::size_t>(phrases - r.nameWords, 0xFF) << 20 |
                           (0xFFFFF - std::min<std::size_t>(r.count, 0xFFFFF)),
                       std::min<std::size_t>(r.span, 0xFFFF) << 16 | k);
  }
  std::sort(order.begin(), order.end());
  result.total = ranked.size();
  // Only the hits asked for are made: making one (its snippet's line, snippet and address) is most of
  // a query's work when it has hundreds.
  order.erase(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(std::min(options.first, order.size())));
  if (order.size() > options.most) order.resize(options.most);
  result.hits.reserve(order.size());
  for (const auto& [rank, at] : order) {
    const Ranked& r = ranked[at & 0xFFFF];
    SearchHit hit = hitOf(r.entry, query, matches, entryMatches[r.entry]);
    hit.match = r.match;
    hit.inName = r.nameWords == phrases;
    result.hits.push_back(std::move(hit));
  }
  return result;
}

SearchHit SearchIndex::hitOf(std::uint32_t entry, const Query& query, const Matches& matches,
                             const std::vector<MatchAt>& entryMatches) const {
  const Indexed& indexed = entries_[entry];
  const Entry& shown = entryOf(indexed);
  SearchHit hit{indexed.volume, &shown, indexed.section};
  hit.address = shown.address;
  if (indexed.section) {
    hit.snippet = utf8Of(sectionOf(indexed));
    return hit;
  }
  // The snippet: the body line that holds the most of the phrases, then the most matches, then the first.
  // Per line: which phrases it holds, and how many matches.
  std::vector<std::pair<std::vector<char>, std::size_t>> lines(shown.lines.size() + 1);
  for (const auto& [p, i] : entryMatches) {
    // A phrase broken over lines counts on each.
    const std::uint32_t firstWord = matches.byPhrase[p][i].firstWord;
    for (std::size_t t = 0; t < query.phrases[p].terms.size(); ++t) {
      const Posting& word = *matches.words[firstWord + t];
      if (word.line == 0 || (t > 0 && word.line == matches.words[firstWord + t - 1]->line)) continue;
      auto& [phrases, count] = lines[word.line];
      phrases.resize(query.phrases.size());
      phrases[p] = 1;
      ++count;
    }
  }
  std::size_t bestPhrases = 0;
  std::size_t bestCount = 0;
  for (std::size_t line = 1; line < lines.size(); ++line) {
    const auto phrases = static_cast<std::size_t>(std::count(lines[line].first.begin(), lines[line].first.end(), 1));
    if (phrases > bestPhrases || (phrases == bestPhrases && lines[line].second > bestCount)) {
      hit.line = static_cast<std::uint16_t>(line);
      bestPhrases = phrases;
      bestCount = lines[line].second;
    }
  }
  const auto& body = shown.lines;
  std::string_view text;
  std::vector<std::pair<std::size_t, std::size_t>> marks;  // code page 437 bytes of the line
  if (hit.line != 0) {
    text = body[hit.line - 1u];
    for (const auto& [p, i] : entryMatches) {
      const PhraseMatch& m = matches.byPhrase[p][i];
      for (std::size_t t = 0; t < query.phrases[p].terms.size(); ++t) {
        const Posting& word = *matches.words[m.firstWord + t];
        if (word.line == hit.line) marks.emplace_back(word.offset, word.length);
      }
    }
    hit.address = lineAddress(shown, hit.line);
  } else {
    // Only the name holds the words: the entry's first line of text says what it is about.
    const auto firstText = std::find_if(body.begin(), body.end(), [](const std::string& l) { return !l.empty(); });
    if (firstText != body.end()) text = *firstText;
  }
  std::sort(marks.begin(), marks.end());
  text = text.substr(0, std::min(text.size(), kSnippetBytes));
  std::size_t at = 0;
  for (const auto& [offset, length] : marks) {
    if (offset < at || offset + length > text.size()) continue;
    hit.snippet += utf8Of(text.substr(at, offset - at));
    const std::string itself = utf8Of(text.substr(offset, length));
    hit.marks.emplace_back(hit.snippet.size(), itself.size());
    hit.snippet += itself;
    at = offset + length;
  }
  hit.snippet += utf8Of(text.substr(at));
  return hit;
}

std::vector<TextSpan> SearchIndex::wordsIn(const Entry& entry, std::string_view utf8Query, bool lastWordPrefix) const {
  const auto indexed =
      std::find_if(entries_.begin(), entries_.end(), [&](const Indexed& i) { return i.entry == &entry; });
  if (utf8Query.size() > kLongestQuery) return {};
  const Query query = parseQuery(utf8Query, lastWordPrefix);
  if (indexed == entries_.end() || query.empty()) return {};
  const auto id = static_cast<std::uint32_t>(indexed - entries_.begin());
  const Matches matches = match(query);
  std::vector<TextSpan> spans;
  for (std::size_t p = 0; p < matches.byPhrase.size(); ++p) {
    for (const PhraseMatch& m : matches.byPhrase[p]) {
      if (m.entry != id) continue;
      for (std::size_t t = 0; t < query.phrases[p].terms.size(); ++t) {
        const Posting& word = *matches.words[m.firstWord + t];
        spans.push_back({word.line, word.offset, word.length});
      }
    }
  }
  std::sort(spans.begin(), spans.end());
  spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
  return spans;
}

std::string findLine(const SearchHit& hit) {
  // Made in one string, its room taken once: --find may print thousands of these.
  const std::string name = utf8Of(hit.entry->wholeName);
  std::string line;
  line.reserve(hit.address.size() + name.size() + hit.snippet.size() + 2 * hit.marks.size() + 16);
  line += hit.address;
  line += '\t';
  const auto addWithoutTabs = [&](std::string_view text) {
    const std::size_t from = line.size();
    line += text;
    std::replace(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), '\t', ' ');
  };
  addWithoutTabs(name);
  line += '\t';
  const std::string_view snippet = hit.snippet;
  std::size_t at = 0;
  for (const auto& [offset, length] : hit.marks) {
    addWithoutTabs(snippet.substr(at, offset - at));
    line += '[';
    addWithoutTabs(snippet.substr(offset, length));
    line += ']';
    at = offset + length;
  }
  addWithoutTabs(snippet.substr(at));
  if (hit.section) line += "\tsection";
  else if (hit.hidden()) line += "\thidden";
  return line;
}

}  // namespace catalogue
