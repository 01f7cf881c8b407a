#include "catalogue/word_stems.h"

#include <libstemmer.h>

#include <climits>

namespace catalogue {

void WordStems::Close::operator()(sb_stemmer* stemmer) const { sb_stemmer_delete(stemmer); }

WordStems::WordStems() : stemmer_(sb_stemmer_new("english", "UTF_8")) {}

WordStems::~WordStems() = default;

std::string WordStems::of(std::string_view word) const {
  if (!stemmer_ || word.size() > INT_MAX) return std::string(word);
  const sb_symbol* stem =
      sb_stemmer_stem(stemmer_.get(), reinterpret_cast<const sb_symbol*>(word.data()), static_cast<int>(word.size()));
  if (stem == nullptr) return std::string(word);
  return std::string(reinterpret_cast<const char*>(stem), static_cast<std::size_t>(sb_stemmer_length(stemmer_.get())));
}

}  // namespace catalogue
