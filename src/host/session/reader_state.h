// What the window remembers of a reader between runs: the last address read, the reading list and
// the entries read last, as the small text file it keeps them in. Reading and writing the text are
// pure functions over bytes, so that any file, however damaged, gives an answer and never a crash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ReaderState {
  std::string lastAddress;               // where the reader was last; empty for nowhere yet
  std::vector<std::string> readingList;  // the entries kept for later, in the order kept
  std::vector<std::string> readLast;     // the entries read last, the latest first

  friend bool operator==(const ReaderState&, const ReaderState&) = default;
};

// The state file's version that this program writes and reads; a file of a later version is left
// as it is for the program that wrote it.
inline constexpr int kReaderStateVersion = 1;
// The most the file holds, so that a damaged or hostile file costs little to read: its size, the
// length of a line, the entries of the reading list and of the entries read last.
inline constexpr std::size_t kLargestStateFile = 1U << 20;
inline constexpr std::size_t kLongestStateLine = 4096;
inline constexpr std::size_t kMostKept = 1000;
inline constexpr std::size_t kMostReadLast = 12;

struct StateReading {
  enum class Outcome { read, corrupt, newer };
  Outcome outcome = Outcome::read;
  ReaderState state;  // what was read: only when outcome is read
  std::string why;    // corrupt: what is wrong and on which line; newer: its version
};

// Reads the text of a state file:
//   vxlorva-state 1
//   last vx4lorva/The Lance drive
//   keep vx1lorva/Lightspeech
//   read vx4lorva/The Lance drive
// Blank lines and lines starting with '#' are passed over, a CR before a line end is dropped. The
// first other line names the version; a version above this program's gives newer. Corrupt: no
// version line, an unknown word, an address that is no address, a control byte or invalid UTF-8,
// a line or a file longer than the limits. A second "last" wins; an entry kept twice is kept once.
StateReading parseReaderState(std::string_view text);

// The text of a state file for `state`, which parseReaderState reads back as the same state (the
// lists cut to their limits, addresses that are no address or hold a line end left out).
std::string readerStateText(const ReaderState& state);

}  // namespace host
