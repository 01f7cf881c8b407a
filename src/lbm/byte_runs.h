// Copies and fills of the short runs a picture body is made of (1 to 129 bytes), done inline with
// a few loads and stores that may overlap each other but never reach past the run: the library's
// memcpy and memset cost more to call than such a run costs to move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lbm {

namespace byte_runs_detail {

template <std::size_t N>
inline void copyPiece(std::uint8_t* to, const std::uint8_t* from) {
  std::uint8_t piece[N];
  std::memcpy(piece, from, N);
  std::memcpy(to, piece, N);
}

template <std::size_t N>
inline void fillPiece(std::uint8_t* to, std::uint8_t value) {
  std::uint8_t piece[N];
  std::memset(piece, value, N);
  std::memcpy(to, piece, N);
}

}  // namespace byte_runs_detail

// Under the address sanitizer the library's calls are used instead: its interceptors check a run's
// whole range at once, where the pieces below would each be checked and traced on their own (in
// the fuzzing build, several times slower).
#if defined(__SANITIZE_ADDRESS__)
#define VXL_BYTE_RUNS_BY_LIBRARY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VXL_BYTE_RUNS_BY_LIBRARY 1
#endif
#endif

// `count` bytes from `from` to `to`; the two do not overlap.
inline void copyRun(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
#ifdef VXL_BYTE_RUNS_BY_LIBRARY
  if (count > 0) std::memcpy(to, from, count);
#else
  using byte_runs_detail::copyPiece;
  if (count >= 16) {
    // Whole pieces of 16, then one last piece of 16 that ends with the run.
    for (std::size_t at = 0; at + 16 < count; at += 16) copyPiece<16>(to + at, from + at);
    copyPiece<16>(to + count - 16, from + count - 16);
  } else if (count >= 8) {
    copyPiece<8>(to, from);
    copyPiece<8>(to + count - 8, from + count - 8);
  } else if (count >= 4) {
    copyPiece<4>(to, from);
    copyPiece<4>(to + count - 4, from + count - 4);
  } else if (count >= 2) {
    copyPiece<2>(to, from);
    copyPiece<2>(to + count - 2, from + count - 2);
  } else if (count == 1) {
    *to = *from;
  }
#endif
}

// `count` bytes at `to` set to `value`.
inline void fillRun(std::uint8_t* to, std::uint8_t value, std::size_t count) {
#ifdef VXL_BYTE_RUNS_BY_LIBRARY
  if (count > 0) std::memset(to, value, count);
#else
  using byte_runs_detail::fillPiece;
  if (count >= 16) {
    for (std::size_t at = 0; at + 16 < count; at += 16) fillPiece<16>(to + at, value);
    fillPiece<16>(to + count - 16, value);
  } else if (count >= 8) {
    fillPiece<8>(to, value);
    fillPiece<8>(to + count - 8, value);
  } else if (count >= 4) {
    fillPiece<4>(to, value);
    fillPiece<4>(to + count - 4, value);
  } else if (count >= 2) {
    fillPiece<2>(to, value);
    fillPiece<2>(to + count - 2, value);
  } else if (count == 1) {
    *to = value;
  }
#endif
}

}  // namespace lbm
