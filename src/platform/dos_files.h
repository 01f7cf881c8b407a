// DOS files under the current directory. Names use '\' between components and match without
// regard to case, component by component; a name can never reach outside the current directory.
// Operations answer with a DOS status, 0 for success, as the run time's I/O result does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kept_files.h"

namespace platform {

namespace dos_status {
inline constexpr std::uint16_t kOk = 0;
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kTooManyOpenFiles = 4;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidHandle = 6;
inline constexpr std::uint16_t kDiskReadError = 100;
}  // namespace dos_status

// Faults a test can plant on the files whose DOS name matches `name` (without regard to case).
// An open of a file that is there but cannot be read as one: the DOS name, the host file it
// stands for, and why in a few plain words ("a folder, not a regular file", "a symlink loop").
struct OpenRefusal {
  std::string dosName;
  std::filesystem::path hostPath;
  std::string reason;
};

// A file the program took the size of, as the host names it in a message.
struct SizedFile {
  std::string dosName;
  std::filesystem::path hostPath;
  std::int64_t size = 0;
};

struct FileFault {
  std::string name;
  std::uint16_t openStatus = 0;            // the open fails with this status
  std::uint16_t sizeStatus = 0;            // taking the size fails
  std::uint16_t readStatus = 0;            // every read fails
  std::uint16_t closeStatus = 0;           // the close fails (the file is closed all the same)
  std::optional<std::uint32_t> readLimit;  // reads deliver at most this many bytes in all
  std::optional<std::int32_t> sizeShown;   // the size reported differs from the bytes there
};

class DosFiles {
 public:
  explicit DosFiles(std::filesystem::path currentDirectory = std::filesystem::current_path());
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  const std::filesystem::path& currentDirectory() const { return root_; }
  // The host file a DOS name stands for, if every component exists.
  std::optional<std::filesystem::path> resolve(std::string_view dosName) const;

  std::uint16_t open(std::string_view dosName, int& handle);
  std::uint16_t size(int handle, std::int32_t& bytes);
  std::uint16_t seek(int handle, std::int32_t offset);
  std::uint16_t read(int handle, std::span<std::uint8_t> into, std::uint16_t& count);
  std::uint16_t close(int handle);

  std::size_t openFiles() const { return open_.size(); }
  // The DOS name of the last open, when that open found no such file or folder.
  const std::optional<std::string>& lastNotFound() const { return lastNotFound_; }
  // The last open, when it found the name but could not open it as a regular file.
  const std::optional<OpenRefusal>& lastRefusal() const { return lastRefusal_; }
  void plantFault(FileFault fault) { faults_.push_back(std::move(fault)); }
  // The last file whose size the program took, and every file it opened that was empty (each
  // once, in order): the program's own screens pass over an empty picture, font sheet or clip
  // without a word, and its reports on a volume name no file.
  const std::optional<SizedFile>& lastSized() const { return lastSized_; }
  const std::vector<SizedFile>& emptyFiles() const { return emptyFiles_; }

 private:
  struct OpenFile {
    int descriptor;  // -1 for a file read from memory (kept)
    std::string dosName;
    std::uint32_t delivered = 0;
    std::optional<std::int64_t> size;  // from the look at the file when it was opened, if one was taken
    std::filesystem::path hostPath;
    KeptFiles::Bytes kept;       // the file's bytes, when they are read from memory
    std::uint32_t position = 0;  // where the next read of the kept bytes starts
  };
  // Opens the name as spelled, when every component is one a name may hold; nothing when it is not
  // there so (the name is then looked up without regard to case).
  std::optional<std::uint16_t> openAsSpelled(std::string_view dosName, const std::vector<std::string>& parts,
                                             int& handle);
  const FileFault* faultFor(std::string_view dosName) const;
  void noteIfEmpty(std::string_view dosName, const std::filesystem::path& hostPath, std::int64_t size);
  OpenFile* find(int handle);

  std::filesystem::path root_;
  int rootDescriptor_ = -1;  // the current directory, opened once (-1 when it could not be)
  std::map<int, OpenFile> open_;
  int nextHandle_ = 5;  // 0 to 4 are the standard devices
  std::vector<FileFault> faults_;
  std::optional<std::string> lastNotFound_;
  std::optional<OpenRefusal> lastRefusal_;
  std::optional<SizedFile> lastSized_;
  std::vector<SizedFile> emptyFiles_;
  KeptFiles kept_;
};

}  // namespace platform
