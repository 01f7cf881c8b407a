// A query as a reader types it: words, "quoted phrases" whose words must stand together, in order
// and as written (across a line break too, but not stemmed), and a word ending in '*' that matches
// every word it begins ("hammerfal*"). Case and accents do not count (folded_words.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

struct QueryTerm {
  std::string word;  // folded
  bool prefix = false;
  friend bool operator==(const QueryTerm&, const QueryTerm&) = default;
};

struct QueryPhrase {
  std::vector<QueryTerm> terms;  // one for a word on its own
  bool quoted = false;           // its words only as written
  friend bool operator==(const QueryPhrase&, const QueryPhrase&) = default;
};

struct Query {
  std::vector<QueryPhrase> phrases;  // each once, in the order typed
  bool empty() const { return phrases.empty(); }
};

// The query in `utf8`: a '"' opens a phrase and the next one closes it (an unclosed one runs to
// the end); a '*' right after a word makes it a prefix. With `lastWordPrefix` the last word is a
// prefix too (results as the reader types).
Query parseQuery(std::string_view utf8, bool lastWordPrefix = false);

}  // namespace catalogue
