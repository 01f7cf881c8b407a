// Small files the program opens again and again (a sound clip for every key it acts on), kept
// whole in memory with what the file system said of each when it was read. A file is taken from
// here only while it is still the same file: the one look the system gives at its name (device,
// inode, size, change and modification times) must be the one taken when it was read; any other
// file, or a changed one, is opened and read as before.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeptFiles {
 public:
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  // Files of at most this many bytes are kept, and this many of them (the least recently used go).
  static constexpr std::int64_t kLargestFile = std::int64_t{16} * 1024;
  static constexpr std::size_t kMostFiles = 16;

  // The bytes of `relative` (a path under the folder `folder` is open on) when they are kept and
  // the file is still the one they were read from; nothing otherwise.
  Bytes find(int folder, const std::string& relative);
  // Reads the regular file open on `descriptor`, of which `info` is the look taken at it, and keeps
  // it under `relative`; nothing when it is too large or cannot be read whole.
  Bytes keep(const std::string& relative, int descriptor, const struct stat& info);

 private:
  struct Kept {
    std::string relative;
    struct stat info {};
    Bytes bytes;
  };
  std::vector<Kept> kept_;  // the most recently used last
};

}  // namespace platform
