/*
 * Finds, reads and writes the file that holds the reader's state, and decides whether it may be
 * written at all. load sorts what it finds into missing, usable, damaged, newer or unreadable, and
 * clears writable_ when the file has to stay as it is; save obeys that flag. So load must run
 * before the first save: writable_ starts out true, and nothing sets it back once it is false.
 */
#include "host/session/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "formats/output_file.h"
#include "formats/quoted.h"

namespace host {

namespace {

// How a path is named in a line on stderr: quoted, so that no byte of it can work on the terminal.
std::string named(const std::filesystem::path& path) { return formats::quoted(path.string()); }

struct ReadText {
  bool missing = false;
  std::string text;
  std::string error;  // why it cannot be read; empty when it was
};

// Only a regular file is read, opened without waiting and only up to one byte past the limit: a
// FIFO or a device put there neither hangs the start nor fills memory.
ReadText readStateText(const std::filesystem::path& path) {
  ReadText read;
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here; O_NOCTTY keeps a
  // terminal device from becoming the controlling terminal.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) {
    // Only a name that does not exist counts as missing. Any other failure is an error, which
    // makes load forbid writing.
    if (errno == ENOENT) read.missing = true;
    else read.error = std::strerror(errno);
    return read;
  }
  struct stat info {};
  // The check is made on the open descriptor, not on the path, so it holds for the very file that
  // is read below.
  if (::fstat(descriptor, &info) != 0) {
    read.error = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    read.error = "it is a folder";
  } else if (!S_ISREG(info.st_mode)) {
    read.error = "it is not a regular file";
  } else {
    std::array<char, 65536> block{};
    ssize_t got = 0;
    while ((got = ::read(descriptor, block.data(), block.size())) > 0) {
      read.text.append(block.data(), static_cast<std::size_t>(got));
      // Stops after the block that takes the text over the limit, so up to 65536 bytes more than
      // the limit can be held. No error is set; the long text goes on to parseReaderState.
      if (read.text.size() > kLargestStateFile) break;
    }
    if (got < 0) read.error = std::strerror(errno);
  }
  ::close(descriptor);
  return read;
}

// The first name beside `path` that is free for a damaged file: path.corrupt, then .corrupt-2...
std::optional<std::filesystem::path> asideName(const std::filesystem::path& path) {
  constexpr int kMostAside = 100;
  for (int n = 1; n <= kMostAside; ++n) {
    std::filesystem::path aside = path;
    aside += n == 1 ? ".corrupt" : ".corrupt-" + std::to_string(n);
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) return aside;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> stateFilePath(const std::string& stateDir, const char* xdgStateHome,
                                                   const char* home) {
  if (!stateDir.empty()) return std::filesystem::path(stateDir) / kStateFileName;
  // An empty value fails this test as a relative one does, and HOME is tried next.
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/') {
    return std::filesystem::path(xdgStateHome) / "vxlorva" / kStateFileName;
  }
  if (home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "state" / "vxlorva" / kStateFileName;
  }
  return std::nullopt;
}

StateFile::StateFile(std::filesystem::path path, std::ostream& notes) : path_(std::move(path)), notes_(notes) {}

void StateFile::say(const std::string& line) { notes_ << "vxlorva: " << line << '\n' << std::flush; }

ReaderState StateFile::load(bool sayMissing) {
  const ReadText read = readStateText(path_);
  if (read.missing) {
    found_ = Found::missing;
    if (sayMissing) say("there is no state file " + named(path_) + " yet; starting at the topic menu");
    return {};
  }
  // Set ahead of the checks, so that every early return below leaves it so; only a state that was
  // read in full changes it.
  found_ = Found::unusable;
  if (!read.error.empty()) {
    writable_ = false;
    say("the state file " + named(path_) + " cannot be read (" + read.error +
        "); starting without it, and it is left as it is");
    return {};
  }
  StateReading reading = parseReaderState(read.text);
  if (reading.outcome == StateReading::Outcome::newer) {
    writable_ = false;
    say("the state file " + named(path_) + " was written by a newer vxlorva (" + reading.why +
        "); starting without it, and it is left as it is");
    return {};
  }
  if (reading.outcome == StateReading::Outcome::corrupt) {
    const std::optional<std::filesystem::path> aside = asideName(path_);
    std::error_code error;
    // After a successful move writable_ stays true: the path is free and the next save starts a
    // new file there.
    if (aside) std::filesystem::rename(path_, *aside, error);
    if (aside && !error) {
      say("the state file " + named(path_) + " is damaged (" + reading.why + "); it is moved to " + named(*aside) +
          " and the reader starts without it");
    } else {
      // The damaged file is still at the path, and a save would replace it.
      writable_ = false;
      say("the state file " + named(path_) + " is damaged (" + reading.why + ") and cannot be moved aside (" +
          (aside ? error.message() : std::string("too many damaged files beside it")) +
          "); starting without it, and it is left as it is");
    }
    return {};
  }
  found_ = Found::state;
  return reading.state;
}

void StateFile::save(const ReaderState& state) {
  if (!writable_) return;
  // Folders made for it are the reader's alone (0700), as the XDG rules ask of the state folder.
  std::vector<std::filesystem::path> missing;
  std::error_code made;
  // The folders are noted before they are made, as afterwards the new ones could not be told from
  // the old. With ~/.local there but not state in it, the list is state/vxlorva, then state.
  for (std::filesystem::path folder = path_.parent_path(); !folder.empty() && !std::filesystem::exists(folder, made);
       folder = folder.parent_path()) {
    missing.push_back(folder);
    // The root is its own parent, so without this the walk up would not end.
    if (folder == folder.parent_path()) break;
  }
  std::filesystem::create_directories(path_.parent_path(), made);
  for (const std::filesystem::path& folder : missing) {
    // A folder whose permissions cannot be set does not stop the save and is not reported.
    std::error_code ignored;
    if (!made) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
  }
  const std::string failure = made ? "cannot make the folder " + named(path_.parent_path()) + ": " + made.message()
                                   : formats::writeWholeFile(path_, readerStateText(state));
  // The flag silences only the message; later saves still try to write.
  if (failure.empty() || saidWriteFailure_) return;
  saidWriteFailure_ = true;
  say(failure + " (the state file); the reading list is kept only in this run");
}

}  // namespace host
