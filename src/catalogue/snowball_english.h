// Snowball's English stemmer called directly, not through libstemmer's front (sb_stemmer_new):
// the front's table names every language Snowball has, so linking it brought all of them into the
// reader, and their tables' 13,000 pointers were relocated at every start. The English stemmer
// object and Snowball's runtime are all a stem needs; both builds have them (the native one from
// Debian's libstemmer.a, the WebAssembly one compiled from Debian's Snowball source).
#pragma once

extern "C" {

// The stemmer's state. Only the leading fields are named here, as Snowball's runtime lays them
// out (its api.h): the word being stemmed, the cursor and the word's length; the stemmer leaves
// the stem in p[0, l).
struct SN_env {
  unsigned char* p;
  int c;
  int l;
};

SN_env* english_UTF_8_create_env(void);
void english_UTF_8_close_env(SN_env* env);
int english_UTF_8_stem(SN_env* env);
// Copies a word of `size` bytes into the state; nonzero when its buffer cannot be had.
int SN_set_current(SN_env* env, int size, const unsigned char* word);
}
