#include "lbm/decoded_picture.h"

#include <algorithm>
#include <cstring>

namespace lbm {

namespace {

constexpr std::size_t kPiece = 16;
constexpr std::size_t kLongestRun = 129;

// `count` bytes from `from`, in whole pieces: up to 15 bytes past the run are read and written.
inline void copyWide(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  for (std::size_t at = 0; at < count; at += kPiece) std::memcpy(to + at, from + at, kPiece);
}

inline void fillWide(std::uint8_t* to, std::uint8_t value, std::size_t count) {
  std::uint8_t piece[kPiece];
  std::memset(piece, value, kPiece);
  for (std::size_t at = 0; at < count; at += kPiece) std::memcpy(to + at, piece, kPiece);
}

}  // namespace

std::span<const std::uint8_t> DecodedPicture::pixels(std::span<const std::uint8_t> file, std::size_t body,
                                                     std::size_t end) {
  const bool same = decoded_ && body == body_ && end == end_ && file.size() == fileBytes_ &&
                    std::memcmp(file.data(), file_.data(), file.size()) == 0;
  if (!same) {
    // Room for the spare bytes first, so that the copy is not moved to a buffer twice its size.
    file_.reserve(file.size() + kSpareIn);
    file_.assign(file.begin(), file.end());
    file_.resize(file.size() + kSpareIn, 0);
    fileBytes_ = file.size();
    body_ = body;
    end_ = end;
    decode(body, end);
    decoded_ = true;
  }
  return {screen_.get(), count_};
}

void DecodedPicture::decode(std::size_t body, std::size_t end) {
  const std::uint8_t* const bytes = file_.data();
  const std::size_t size = fileBytes_;
  std::uint8_t* const screen = screen_.get();
  std::size_t at = body;
  std::size_t out = 0;
  // While a whole run and its control byte lie inside the file, every run is moved in pieces; the
  // pieces past a run land on the screen's spare bytes or on pixels the next runs write again.
  while (at + 1 + kLongestRun <= size) {
    const std::uint8_t n = bytes[at];
    if (n < 128) {
      const std::size_t count = n + 1U;
      copyWide(screen + out, bytes + at + 1, count);
      out += count;
      at += count + 1;
    } else {
      const std::size_t count = 257U - n;
      fillWide(screen + out, bytes[at + 1], count);
      out += count;
      at += 2;
    }
    if (out >= kDecodedScreenBytes || at >= end) {
      count_ = std::min(out, kDecodedScreenBytes);
      return;
    }
  }
  // The last runs, each cut off where the file ends.
  do {
    if (at >= size) break;
    const std::uint8_t n = bytes[at];
    if (n < 128) {
      const std::size_t wanted = n + 1U;
      const std::size_t there = std::min(wanted, size - at - 1);
      const std::size_t count = std::min(there, kDecodedScreenBytes - out);
      std::memcpy(screen + out, bytes + at + 1, count);
      out += count;
      if (there < wanted) break;
      at += n + 2U;
    } else {
      if (at + 1 >= size) break;
      const std::size_t count = std::min<std::size_t>(257U - n, kDecodedScreenBytes - out);
      std::memset(screen + out, bytes[at + 1], count);
      out += count;
      at += 2;
    }
  } while (out < kDecodedScreenBytes && at < end);
  count_ = std::min(out, kDecodedScreenBytes);
}

}  // namespace lbm
