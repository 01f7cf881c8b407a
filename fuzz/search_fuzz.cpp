// Search across the volumes. The first byte holds the options (bit 0: the last word as a prefix,
// as results while typing are found; the rest: how many hits to make), the next the query's length; then the query as
// typed (any bytes as UTF-8), then any bytes as a volume, read into a catalogue and indexed. The query's words are
// folded, each once, none empty; every hit is an entry (or a heading, as a section) of the volume, once; a hit matched
// as written holds every word of the query (the last as a prefix where asked) in its name or its text (a section in
// its name); one matched by suggested words comes with a suggestion; its marks lie inside its snippet, in order and
// apart; asked for the first few, it makes the first few of all, the exact ones first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/search.h"
#include "fuzz_support.h"

namespace {

// The index is built afresh for every input: a volume of up to 2 KB (every kind of entry and word,
// many times over) keeps a run quick under the sanitizers. The volume's own limits are the volume
// target's.
constexpr std::size_t kLargestFuzzedVolume = 2048;

bool holdsWord(const catalogue::Entry& entry, bool section, const std::string& word, bool asPrefix) {
  const auto inText = [&](std::string_view cp437) {
    const std::vector<catalogue::FoldedWord> words = catalogue::foldedWords(cp437);
    return std::any_of(words.begin(), words.end(), [&](const catalogue::FoldedWord& w) {
      return asPrefix ? w.folded.rfind(word, 0) == 0 : w.folded == word;
    });
  };
  return inText(entry.name) || (!section && std::any_of(entry.lines.begin(), entry.lines.end(), inText));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool prefix = (data[0] & 1) != 0;
  const std::size_t queryLength = std::min<std::size_t>(data[1], size - 2);
  const std::string_view query(reinterpret_cast<const char*>(data + 2), queryLength);
  const std::span<const std::uint8_t> volumeBytes(data + 2 + queryLength,
                                                  std::min(size - 2 - queryLength, kLargestFuzzedVolume));

  const std::vector<std::string> words = catalogue::queryWords(query);
  const catalogue::Query terms = catalogue::parseQuery(query, prefix);
  if (std::set<std::string>(words.begin(), words.end()).size() != words.size()) fuzzing::broken("a word twice");
  for (const std::string& word : words) {
    if (word.empty()) fuzzing::broken("an empty query word");
    if (std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
      fuzzing::broken("a query word not folded");
    }
  }

  std::vector<catalogue::Volume> volumes{catalogue::readVolume(volumeBytes, "vol", "DATA\\V.TXT", 1, "A volume")};
  const catalogue::Catalogue catalogue(std::move(volumes));
  const catalogue::SearchIndex index(catalogue);
  const catalogue::SearchResult all = index.search(query, {.lastWordPrefix = prefix});
  const std::vector<catalogue::SearchHit>& hits = all.hits;
  if (words.empty() && !hits.empty()) fuzzing::broken("hits for a query without words");
  // Only the first few made, as the page asks: the same first hits, and the count of all.
  const std::size_t most = data[0] >> 1;
  const catalogue::SearchResult some = index.search(query, {.lastWordPrefix = prefix, .most = most});
  const std::vector<catalogue::SearchHit>& first = some.hits;
  if (some.total != hits.size() || all.total != hits.size() || first.size() != std::min(most, hits.size()))
    fuzzing::broken("the first few miscounted");
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i].entry != hits[i].entry || first[i].snippet != hits[i].snippet) {
      fuzzing::broken("the first few are not the first of all");
    }
  }
  std::set<const catalogue::Entry*> seen;
  const catalogue::Volume& volume = catalogue.volumes()[0];
  for (const catalogue::SearchHit& hit : hits) {
    if (hit.volume != &volume || hit.entry == nullptr) fuzzing::broken("a hit outside the catalogue");
    if (hit.entry < volume.entries.data() || hit.entry >= volume.entries.data() + volume.entries.size()) {
      fuzzing::broken("a hit that is no entry of the volume");
    }
    if (!seen.insert(hit.entry).second) fuzzing::broken("an entry found twice");
    if (hit.match == catalogue::MatchKind::exact) {
      for (const catalogue::QueryPhrase& phrase : terms.phrases) {
        for (const catalogue::QueryTerm& term : phrase.terms) {
          if (!holdsWord(*hit.entry, hit.section, term.word, term.prefix)) {
            fuzzing::broken("a hit without a word of the query");
          }
        }
      }
    }
    if (hit.match == catalogue::MatchKind::suggested && all.suggestions.empty()) {
      fuzzing::broken("a suggested hit without a suggestion");
    }
    if (&hit != &hits.front() && hit.match < (&hit - 1)->match) fuzzing::broken("an exact hit after a looser one");
    if (hit.section != (hit.entry->kind == catalogue::EntryKind::heading))
      fuzzing::broken("a section that is no heading");
    // In order and apart: the page cuts the snippet into parts at the marks.
    std::size_t after = 0;
    for (const auto& [offset, length] : hit.marks) {
      if (offset + length > hit.snippet.size()) fuzzing::broken("a mark outside its snippet");
      if (offset < after) fuzzing::broken("marks out of order or overlapping");
      after = offset + length;
    }
    (void)catalogue::findLine(hit);
  }
  return 0;
}
