/*
 * Holds one Snowball environment for the object's lifetime and stems each word in it, giving the
 * word back unchanged when stemming fails.
 */
#include "catalogue/word_stems.h"

#include <climits>

#include "catalogue/snowball_english.h"

namespace catalogue {

void WordStems::Close::operator()(SN_env* stemmer) const { english_UTF_8_close_env(stemmer); }

WordStems::WordStems() : stemmer_(english_UTF_8_create_env()) {}

WordStems::~WordStems() = default;

// Although const, this overwrites the shared environment, so two threads must not call it on one
// object at once.
std::string WordStems::of(std::string_view word) const {
  if (!stemmer_ || word.size() > INT_MAX) return std::string(word);
  SN_env* env = stemmer_.get();
  if (SN_set_current(env, static_cast<int>(word.size()), reinterpret_cast<const unsigned char*>(word.data())) != 0 ||
      english_UTF_8_stem(env) < 0) {
    return std::string(word);
  }
  return std::string(reinterpret_cast<const char*>(env->p), static_cast<std::size_t>(env->l));
}

}  // namespace catalogue
