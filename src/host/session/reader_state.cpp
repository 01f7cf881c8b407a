/*
 * Turns the text of a state file into a ReaderState and a ReaderState back into text, without
 * touching a file itself. The parser takes one line at a time off the front of its view, and the
 * first line that breaks a rule ends the reading with a fresh, empty state, so nothing read before
 * it gets out. The writer puts addresses through the same address check and line limit as the
 * parser, because one bad line would cost the reader the whole file.
 */
#include "host/session/reader_state.h"

#include <charconv>
#include <unordered_set>

#include "catalogue/address.h"

namespace host {

namespace {

constexpr std::string_view kVersionWord = "vxlorva-state";

// Valid UTF-8 with no control byte: what an address a reader saw can hold.
bool plainUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte < 0x80) {
      ++at;
      continue;
    }
    // A continuation byte (80 to BF) cannot start a character, and C0 and C1 could only start
    // overlong forms, so all of these get length 0.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    // The length check must come before the reads of the following bytes: C3 as the last byte asks
    // for two where one is left.
    if (length == 0 || byte > 0xF4 || at + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
    }
    // Overlong forms and the surrogates are refused, as a UTF-8 decoder would.
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // F4 followed by 90 or more would lie past U+10FFFF.
    if ((byte == 0xE0 && second < 0xA0) || (byte == 0xED && second >= 0xA0) || (byte == 0xF0 && second < 0x90) ||
        (byte == 0xF4 && second >= 0x90)) {
      return false;
    }
    at += length;
  }
  return true;
}

bool isAddress(std::string_view text) { return plainUtf8(text) && catalogue::parseAddress(text).parts.has_value(); }

StateReading corrupt(std::size_t line, const std::string& why) {
  StateReading reading;
  reading.outcome = StateReading::Outcome::corrupt;
  reading.why = "line " + std::to_string(line) + ": " + why;
  return reading;
}

// A list read from the file, each address in it once. `seen` holds views into the file's text, which
// outlives the reading: a file of a thousand lines is not a million comparisons.
struct ListRead {
  std::vector<std::string>& list;
  std::size_t most;
  std::unordered_set<std::string_view> seen{};

  void keepOnce(std::string_view address) {
    // A full list drops further addresses without making the file corrupt, and `seen` stops
    // growing with it. A repeated address keeps its first position.
    if (list.size() >= most || !seen.insert(address).second) return;
    list.emplace_back(address);
  }
};

}  // namespace

StateReading parseReaderState(std::string_view text) {
  if (text.size() > kLargestStateFile) {
    StateReading reading;
    reading.outcome = StateReading::Outcome::corrupt;
    reading.why = "it is larger than " + std::to_string(kLargestStateFile) + " bytes";
    return reading;
  }
  StateReading reading;
  ListRead kept{reading.state.readingList, kMostKept};
  ListRead readLast{reading.state.readLast, kMostReadLast};
  bool versionSeen = false;
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Measured before the CR is dropped, so 4096 bytes and a CR are one too many.
    if (line.size() > kLongestStateLine) return corrupt(number, "longer than " + std::to_string(kLongestStateLine));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!plainUtf8(line)) return corrupt(number, "a control byte or a byte that is not UTF-8");
    // Only the first space divides the line, since addresses may hold spaces: "last vx4lorva/The
    // Lance drive" gives "last" and "vx4lorva/The Lance drive".
    const std::size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (!versionSeen) {
      int version = 0;
      const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), version);
      // The number must fill the whole value: "1 " stops short of the end and is corrupt, as is a
      // number too large for an int.
      if (word != kVersionWord || error != std::errc() || last != value.data() + value.size() || version < 1) {
        return corrupt(number, "not the state file's first line (" + std::string(kVersionWord) + " N)");
      }
      // Returns before any later line is judged, so words this version doesn't know cannot turn
      // newer into corrupt.
      if (version > kReaderStateVersion) {
        reading.outcome = StateReading::Outcome::newer;
        reading.why =
            "version " + std::to_string(version) + ", newer than this program's " + std::to_string(kReaderStateVersion);
        return reading;
      }
      versionSeen = true;
      continue;
    }
    if (word != "last" && word != "keep" && word != "read") return corrupt(number, "no such word in a state file");
    if (!isAddress(value)) return corrupt(number, "not an address");
    if (word == "last") reading.state.lastAddress = value;
    if (word == "keep") kept.keepOnce(value);
    if (word == "read") readLast.keepOnce(value);
  }
  if (!versionSeen) return corrupt(number, "the file is empty (no " + std::string(kVersionWord) + " line)");
  return reading;
}

std::string readerStateText(const ReaderState& state) {
  std::string text = "# vxlorva: where the reader was and the reading list; rewritten whole at every change\n";
  text += std::string(kVersionWord) + ' ' + std::to_string(kReaderStateVersion) + '\n';
  const auto line = [&](std::string_view word, const std::string& address) {
    if (isAddress(address) && address.size() + word.size() + 1 <= kLongestStateLine) {
      text += std::string(word) + ' ' + address + '\n';
    }
  };
  if (!state.lastAddress.empty()) line("last", state.lastAddress);
  // The limit counts positions in the list, so an address left out still uses one up.
  for (std::size_t i = 0; i < state.readingList.size() && i < kMostKept; ++i) line("keep", state.readingList[i]);
  for (std::size_t i = 0; i < state.readLast.size() && i < kMostReadLast; ++i) line("read", state.readLast[i]);
  return text;
}

}  // namespace host
