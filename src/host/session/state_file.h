// The file that keeps a reader's state between runs (reader_state.h): where it lives, reading it
// once at the start and writing it whole at every change. It never keeps the reader from starting:
// a file that cannot be read, is damaged or was written by a newer version is said in one line on
// stderr and left out; a damaged one is moved aside rather than written over, and one this program
// cannot read or does not understand is never replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "host/session/reader_state.h"

namespace host {

// The state file's name in its folder.
inline constexpr const char* kStateFileName = "state.txt";

// Where the state file is: in `stateDir` when one is given (--state-dir), else in vxlorva/ under
// $XDG_STATE_HOME when that is an absolute path (the XDG rule: a relative one is ignored), else in
// ~/.local/state/vxlorva/; nothing when there is neither an XDG_STATE_HOME nor a HOME.
std::optional<std::filesystem::path> stateFilePath(const std::string& stateDir, const char* xdgStateHome,
                                                   const char* home);

class StateFile {
 public:
  // `notes` gets the lines that name the file when something is wrong with it (stderr).
  StateFile(std::filesystem::path path, std::ostream& notes);

  enum class Found { state, missing, unusable };
  // Reads the file: the state it holds, or an empty one. Said on `notes`: a file that cannot be
  // read (a folder, a FIFO, no permission), a damaged one (then moved aside to state.txt.corrupt,
  // or .corrupt-2 and on when that is taken) and a newer version's. A missing file is said only
  // when `sayMissing` (the reader asked for the state, with --resume).
  ReaderState load(bool sayMissing);
  Found found() const { return found_; }

  // Writes the state whole with the one file writer (formats/output_file.h: a new file beside it,
  // renamed over it only when written in full), the folder made when it is missing. The first failure is said on
  // `notes`, later ones not. A file that could not be read or is a newer version's is never written.
  void save(const ReaderState& state);

  const std::filesystem::path& path() const { return path_; }
  // True when save may write (the file was read, was missing, or was moved aside).
  bool writable() const { return writable_; }

 private:
  void say(const std::string& line);

  std::filesystem::path path_;
  std::ostream& notes_;
  Found found_ = Found::missing;
  bool writable_ = true;
  bool saidWriteFailure_ = false;
};

}  // namespace host
