/*
 * Splits the typed text at its double quotes: each word outside them becomes a phrase of its own,
 * the words between a pair become one, and repeats are dropped.
 */
#include "catalogue/query.h"

#include <algorithm>

#include "catalogue/folded_words.h"
#include "formats/code_page_437.h"

namespace catalogue {

Query parseQuery(std::string_view utf8, bool lastWordPrefix) {
  const std::string typed = host::utf8ToCp437(utf8);
  Query query;
  const auto add = [&](QueryPhrase phrase) {
    if (phrase.terms.empty()) return;
    if (std::find(query.phrases.begin(), query.phrases.end(), phrase) == query.phrases.end()) {
      query.phrases.push_back(std::move(phrase));
    }
  };
  bool quoted = false;
  // Parts alternate outside and inside quotes: a "b c" gives a, then b c, then an empty part. With
  // no quote left, from ends past the size and stops the loop.
  for (std::size_t from = 0; from <= typed.size();) {
    const std::size_t quote = std::min(typed.find('"', from), typed.size());
    const std::string_view part = std::string_view(typed).substr(from, quote - from);
    QueryPhrase phrase{{}, true};
    for (FoldedWord& word : foldedWords(part)) {
      const std::size_t end = word.offset + word.length;
      QueryTerm term{std::move(word.folded), end < part.size() && part[end] == '*'};
      if (quoted) {
        phrase.terms.push_back(std::move(term));
      } else {
        add(QueryPhrase{{std::move(term)}, false});
      }
    }
    if (quoted) add(std::move(phrase));
    quoted = !quoted;
    from = quote + 1;
  }
  // Safe to take the last term, as add refuses phrases without terms.
  if (lastWordPrefix && !query.phrases.empty()) query.phrases.back().terms.back().prefix = true;
  return query;
}

}  // namespace catalogue
