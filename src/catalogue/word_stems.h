// English stems of folded words, by Snowball's English stemmer (the reference stemmer of search
// engines, built from the same C source for every host): "ships", "shipping" and "shipped" all
// give "ship", "runners" gives "runner", "fronts" gives "front". The search index and the queries
// take their stems from here, so the page, the window and --find find the same entries.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct SN_env;

namespace catalogue {

class WordStems {
 public:
  WordStems();
  ~WordStems();
  WordStems(const WordStems&) = delete;
  WordStems& operator=(const WordStems&) = delete;

  // The stem of a folded word (lower case, UTF-8); the word itself when the stemmer cannot be had.
  std::string of(std::string_view word) const;

 private:
  struct Close {
    void operator()(SN_env* stemmer) const;
  };
  std::unique_ptr<SN_env, Close> stemmer_;
};

}  // namespace catalogue
