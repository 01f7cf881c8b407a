// Search across every volume: the entries whose name or text hold every word and phrase of a
// query (query.h), and the headings whose names do, as sections. A word matches as written (case
// and accents ignored), else by its English stem ("ships" finds "ship", "hush fronts" finds "The
// hush front"), else, when the volumes hold it in neither form, by the nearest words the volumes
// do hold ("Hadly" finds "Hadley"), which the result names as a "did you mean". Entries matched
// as written come first, then those matched by stems, then those matched by suggested words. The
// index is built once from a catalogue; a query only looks words up in it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/folded_words.h"
#include "catalogue/query.h"
#include "catalogue/suggestions.h"
#include "catalogue/text_span.h"
#include "catalogue/volume_text.h"
#include "catalogue/word_stems.h"

namespace catalogue {

// How a hit holds the query's words: the worst of its words decides.
enum class MatchKind { exact, stemmed, suggested };

struct SearchHit {
  const Volume* volume = nullptr;
  const Entry* entry = nullptr;  // for a section, its heading
  bool section = false;          // a heading whose name holds the words: it opens the first entry under it
  MatchKind match = MatchKind::exact;
  std::uint16_t line = 0;  // the snippet's body line (from 1); 0 when it is not one of the entry's lines
  std::string address;     // opens the entry with the snippet's line in view
  std::string snippet;     // UTF-8: the body line holding the most of the words (else the first line of text)
  std::vector<std::pair<std::size_t, std::size_t>> marks;  // the words in it: byte offset, length
  bool inName = false;                                     // every word is in the entry's name
  bool hidden() const { return entry->kind == EntryKind::hidden; }
};

// A word of the query that the volumes hold in no form, and the words offered in its place.
struct Suggestion {
  std::string typed;
  std::vector<std::string> words;
};

struct SearchOptions {
  bool lastWordPrefix = false;  // the last word also matches the words it begins (results as one types)
  bool hidden = true;           // hidden entries are hits too
  std::size_t first = 0;        // the hits ranked before this one are not made
  std::size_t most = static_cast<std::size_t>(-1);  // only this many hits are made, from `first` on
};

struct SearchResult {
  std::vector<SearchHit> hits;  // best first: by match kind, then all words in the name, then more
                                // of them in it, more occurrences, and the words closer on a line;
                                // those ranked from SearchOptions::first on
  std::size_t total = 0;        // all hits, made or not
  std::vector<Suggestion> suggestions;
};

class SearchIndex {
 public:
  explicit SearchIndex(const Catalogue& catalogue);
  // The same from the volumes' files (Catalogue::readBytes), for a search of one query: an entry is
  // made only of a hit (its way from the index's opening selection left out: it is opened by its
  // address), so that the work is the reading of the words.
  explicit SearchIndex(std::vector<std::unique_ptr<const VolumeBytes>> pack);
  // The same for the one query `utf8Query` (--find's): only the postings of the words it can match
  // are kept. search() answers that query alone (with its options' defaults for how it is read),
  // and refuses any other with std::logic_error.
  SearchIndex(std::vector<std::unique_ptr<const VolumeBytes>> pack, std::string_view utf8Query);

  SearchResult search(std::string_view utf8Query, const SearchOptions& options = {}) const;

  // Where the query's words stand in one entry (its name as line 0, its body lines from 1), as
  // search matched them: to mark them on the screen.
  std::vector<TextSpan> wordsIn(const Entry& entry, std::string_view utf8Query, bool lastWordPrefix = false) const;

 private:
  struct Posting {
    std::uint32_t entry;    // into entries_
    std::uint32_t ordinal;  // the word's place in the entry, counting across lines, a gap after the
                            // name and at an empty line so that a phrase does not run over them
    std::uint16_t line;     // 0 for the name, k for body line k
    std::uint16_t offset;   // its bytes in that line
    std::uint16_t length;
  };
  struct Indexed {
    const Volume* volume;
    mutable const Entry* entry;  // made at the first hit when indexed from a volume's file
    bool section;
    EntryKind kind;
    const VolumeBytes* pack;  // the file it is indexed from; nothing for a catalogue's entry
    std::uint16_t number;
  };
  struct Candidate {
    std::uint32_t word;
    MatchKind match;
  };
  struct PhraseMatch {
    std::uint32_t entry;
    MatchKind match;
    std::uint32_t firstWord;  // into the matches' words
  };
  struct MatchAt {
    std::size_t phrase;
    std::size_t match;  // into the phrase's matches
  };
  struct Matches {
    std::vector<std::vector<PhraseMatch>> byPhrase;
    std::vector<const Posting*> words;  // each phrase match's postings, its terms in order
    std::vector<Suggestion> suggestions;
  };

  void addWords(std::uint32_t id, std::uint32_t& ordinal, std::string_view text, std::uint16_t line,
                std::string& folded);
  void indexPack();
  bool keeps(std::string_view word);
  void sortPostings();
  std::span<const Posting> postingsOf(std::uint32_t id) const {
    return std::span<const Posting>(postings_).subspan(postingStarts_[id], postingStarts_[id + 1] - postingStarts_[id]);
  }
  void addStems();
  std::vector<std::uint32_t> wordsOfStem(const std::string& stem) const;
  const std::vector<KnownWord>& knownWords() const;
  const Entry& entryOf(const Indexed& indexed) const;
  std::string sectionOf(const Indexed& indexed) const;
  static std::uint32_t hashOf(std::string_view word);
  std::size_t slotOf(std::string_view word, std::uint32_t hash) const;
  void growSlots();
  std::uint32_t wordId(const std::string& word) const;
  std::vector<Candidate> candidatesOf(const QueryTerm& term, bool quoted, Suggestion& suggestion) const;
  Matches match(const Query& query) const;
  std::optional<std::pair<const Posting*, MatchKind>> postingAt(const std::vector<Candidate>& candidates,
                                                                std::uint32_t entry, std::uint32_t ordinal) const;
  SearchHit hitOf(std::uint32_t entry, const Query& query, const Matches& matches,
                  const std::vector<MatchAt>& entryMatches) const;

  std::vector<std::unique_ptr<const VolumeBytes>> pack_;  // the files an index from the files reads
  mutable std::deque<Entry> made_;                        // the hits' entries, from pack_
  std::vector<Indexed> entries_;
  // The words' ids by their bytes, looked up by a word as read (a view): open addressing, each slot
  // an id + 1 (0 for none), at least twice as many slots as words so that a probe ends soon.
  std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(1024, 0);
  std::vector<std::uint32_t> hashes_;  // by id
  std::vector<std::string> words_;     // by id
  std::vector<std::uint32_t> counts_;  // how often each word is read, by id
  struct ReadWord {
    std::uint32_t id;
    Posting posting;
  };
  std::vector<ReadWord> read_;                // the words as read, before sortPostings
  std::vector<Posting> postings_;             // word after word, by id
  std::vector<std::uint32_t> postingStarts_;  // where each word's are in postings_, and the end

  // An index for one query: the query, the terms whose words it keeps, and the words it has stemmed
  // with whether they share a term's stem.
  struct KeptFor {
    std::string word;
    bool prefix;
    std::string stem;  // empty for a term of a quoted phrase, which matches as written
  };
  struct WordHash {  // a word looked up by a view
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
  };
  std::optional<Query> forQuery_;
  std::vector<KeptFor> keptFor_;
  std::unordered_map<std::string, bool, WordHash, std::equal_to<>> stemDecided_;

  bool stemsMade_ = false;                                  // every word's stem is in stemIds_
  std::unordered_map<std::string, std::uint32_t> stemIds_;  // a stem's place in wordsOfStem_
  std::vector<std::vector<std::uint32_t>> wordsOfStem_;
  mutable std::vector<KnownWord> known_;  // for suggestions, by id
  WordStems stems_;
};

// A hit as `--find` prints it: address, name and snippet separated by tabs, the words in the
// snippet marked as [word]; then a fourth field for a hidden entry ("hidden") or a section
// ("section").
std::string findLine(const SearchHit& hit);

}  // namespace catalogue
