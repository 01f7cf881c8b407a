// How a volume's bytes divide into lines and entries. The reader's loader and the authors' tools
// (lorva-lint, lorva-wrap) use these same rules, so a volume the tools pass is read the same way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace vxlorva {

// Limits of a volume: the buffer is one block addressed by 16-bit offsets, and the line table
// has room for the start of the file and one start after each line feed.
inline constexpr std::size_t kMaxVolumeBytes = 65535;
inline constexpr std::size_t kMaxLineFeeds = 2000;
inline constexpr std::size_t kMinEntryLines = 3;

inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kCarriageReturn = 0x0D;

inline constexpr std::uint8_t kNormalMarker = '@';
inline constexpr std::uint8_t kHiddenMarker = '^';
inline constexpr std::uint8_t kHeadingMarker = 0x9C;

using LineTable = std::array<std::uint16_t, kMaxLineFeeds + 1>;
// The line of every entry line by its entry number: at most one entry line a line.
using EntryTable = std::array<std::uint16_t, kMaxLineFeeds>;

constexpr bool isEntryMarker(std::uint8_t byte) {
  return byte == kNormalMarker || byte == kHiddenMarker || byte == kHeadingMarker;
}

// Steps that move between entries stop only at these: headings are passed over.
constexpr bool isOpenableMarker(std::uint8_t byte) { return byte == kNormalMarker || byte == kHiddenMarker; }

// The offset of the first line feed at or after `from`; bytes.size() when there is none. Lines are
// tens of bytes long, so the search skips them whole rather than testing byte after byte.
inline std::size_t nextLineFeed(std::span<const std::uint8_t> bytes, std::size_t from) {
  if (from >= bytes.size()) return bytes.size();
  const void* found = std::memchr(bytes.data() + from, kLineFeed, bytes.size() - from);
  return found == nullptr ? bytes.size()
                          : static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
}

inline std::size_t countLineFeeds(std::span<const std::uint8_t> bytes) {
  std::size_t count = 0;
  for (std::size_t at = nextLineFeed(bytes, 0); at < bytes.size(); at = nextLineFeed(bytes, at + 1)) ++count;
  return count;
}

// Fills ltab[0] = 0 and ltab[k] = the offset after the k-th line feed; returns the number of line
// feeds (maxln). The caller has checked the limits: at most kMaxVolumeBytes bytes and at most
// kMaxLineFeeds line feeds.
inline std::uint16_t buildLineTable(std::span<const std::uint8_t> bytes, LineTable& ltab) {
  std::uint16_t counter = 0;
  ltab[0] = 0;
  for (std::size_t at = nextLineFeed(bytes, 0); at < bytes.size(); at = nextLineFeed(bytes, at + 1)) {
    ++counter;
    ltab[counter] = static_cast<std::uint16_t>(at + 1);
  }
  return counter;
}

// The number of lines among 0 to maxln - 1 whose first byte is an entry marker.
constexpr std::uint16_t countEntryLines(std::span<const std::uint8_t> bytes, const LineTable& ltab,
                                        std::uint16_t maxln) {
  std::uint16_t count = 0;
  for (std::uint16_t k = 0; k < maxln; ++k) {
    if (ltab[k] < bytes.size() && isEntryMarker(bytes[ltab[k]])) ++count;
  }
  return count;
}

// Fills etab[e] = the line of entry line e, for the entry lines among 0 to maxln - 1 (those
// countEntryLines counts); returns their number.
constexpr std::uint16_t buildEntryTable(std::span<const std::uint8_t> bytes, const LineTable& ltab, std::uint16_t maxln,
                                        EntryTable& etab) {
  std::uint16_t count = 0;
  for (std::uint16_t k = 0; k < maxln && k < etab.size(); ++k) {
    if (ltab[k] < bytes.size() && isEntryMarker(bytes[ltab[k]])) etab[count++] = k;
  }
  return count;
}

// The length of the text that starts at `start`: up to the first CR or line feed, whichever comes
// first, and never past the end of the bytes. A line whose line feed has no CR before it thus ends
// at its line feed instead of running on into the next line.
constexpr std::size_t textLength(std::span<const std::uint8_t> bytes, std::size_t start) {
  std::size_t end = start;
  while (end < bytes.size() && bytes[end] != kCarriageReturn && bytes[end] != kLineFeed) ++end;
  return end - start;
}

}  // namespace vxlorva
