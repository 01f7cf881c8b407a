// The one way every program of the system writes a file: the tools' outputs, the headless shots
// and logs, the window's state. A regular file (or one not there yet) is written to a new file
// beside it and renamed over it only when whole, so that a failure at any point leaves the old file
// as it was and nothing else behind. A target that is not a regular file (a device, a FIFO, a
// terminal, /dev/stdout) is written straight into and never removed or replaced. A symlink is
// followed: the file it names is the one replaced, and the link stays. "-" is standard output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace formats {

class OutputFile {
 public:
  // Opens the way to `target`: nothing is written there until commit(). A failure here is kept,
  // and write() and commit() then do nothing and report it.
  explicit OutputFile(std::filesystem::path target);
  // Without a commit the new file goes away unnamed and the old one stays as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes the bytes in full; false (and failure() set) when they cannot be.
  bool write(std::span<const std::uint8_t> bytes);
  bool write(std::string_view text);
  // Flushes the new file to disk and puts it in the target's place (a straight target is only
  // flushed). True when the target now holds everything written; once called, later writes fail.
  bool commit();

  bool failed() const { return !reason_.empty(); }
  // Why it failed, in plain words ("no space left on the device"); empty while it has not.
  const std::string& reason() const { return reason_; }
  // One line: "cannot write PATH: REASON", the path as the caller named it, quoted (formats/quoted.h),
  // or "standard output" for "-"; empty while it has not.
  std::string failure() const;
  // The target as messages show it: quoted, or "standard output".
  std::string shownName() const;
  // False for a device, a FIFO or standard output, which are written as they go.
  bool replacesWhole() const { return replacing_; }

 private:
  bool fail(int error, std::string_view what = {});
  void discard();

  std::filesystem::path shown_;     // the target as the caller named it, for messages
  std::filesystem::path resolved_;  // the file replaced: the target through its links
  std::filesystem::path tempName_;  // the new file's name, while it has one
  int descriptor_ = -1;
  bool replacing_ = false;
  bool committed_ = false;
  std::string reason_;
};

// Writes the whole of `bytes` to `target` as OutputFile does. Empty on success, else the one line
// saying why (the old file is then as it was).
std::string writeWholeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
std::string writeWholeFile(const std::filesystem::path& target, std::string_view text);

// Removes, in `folder`, the new files of a writer killed before it could rename them (only the
// writer's own names, and only those no living writer holds). Returns how many it removed.
int removeLeftovers(const std::filesystem::path& folder);

// The reason for a system error number, in the words the system's messages use ("no space left on
// the device", "permission denied", "no such folder").
std::string writeErrorWords(int error);

}  // namespace formats
