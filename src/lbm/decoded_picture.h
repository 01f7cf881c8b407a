// The pixels a picture file's body decodes to, kept with a copy of the file they came from, so that
// painting the same file again (every repaint of the kept title picture) is one comparison and one
// copy rather than a decode. Nothing is assumed about the file: only a byte-identical file reuses
// the pixels, and a decode of any file gives the pixels ByteRun1 gives, the cut-off ends included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace lbm {

inline constexpr std::size_t kDecodedScreenBytes = std::size_t{320} * 200;

class DecodedPicture {
 public:
  // The decoded pixels of `file`, whose body's data starts at `body` and claims to end at `end`:
  // from the first pixel of the screen on, as many as the body gives (at most a whole screen). A
  // run that reaches past the file's last byte gives what is there and ends the picture; control
  // byte 128 is a run of 129; the end is tested after each whole run, so at least one is decoded.
  std::span<const std::uint8_t> pixels(std::span<const std::uint8_t> file, std::size_t body, std::size_t end);

 private:
  void decode(std::size_t body, std::size_t end);

  // The file with spare bytes after it, and the screen with room for a whole run past its end: the
  // decoder moves every run in pieces of 16 bytes, which may read and write up to 15 bytes past it.
  static constexpr std::size_t kSpareIn = 16;
  static constexpr std::size_t kSpareOut = 144;
  std::vector<std::uint8_t> file_;  // the file's bytes, then kSpareIn zeros
  std::size_t fileBytes_ = 0;
  std::size_t body_ = 0;
  std::size_t end_ = 0;
  bool decoded_ = false;
  // Left unset, as make_unique_for_overwrite would leave it (the browser build's C++ library has no
  // make_unique_for_overwrite).
  std::unique_ptr<std::uint8_t[]> screen_{new std::uint8_t[kDecodedScreenBytes + kSpareOut]};
  std::size_t count_ = 0;  // pixels decoded
};

}  // namespace lbm
