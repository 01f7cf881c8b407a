/*
 * Reads a tool's input, from a named file or from standard input, with a limit on how much is
 * taken. One path returns the bytes in memory, the other a descriptor on an in-memory copy that
 * can be read like a file. System call failures come back as words in an error string. The
 * in-memory readers go at most one byte past the limit, so a size above it tells the caller that
 * the input was too long.
 */
#include "shared/tool_files/input_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tool_files {

// Compares device and inode rather than names, so links and different spellings of one path count
// as the same file. If either can't be examined, such as an output not yet made, the answer is
// false.
bool sameFile(const std::filesystem::path& input, const std::filesystem::path& output) {
  struct stat in {};
  struct stat out {};
  if (::stat(input.c_str(), &in) != 0 || ::stat(output.c_str(), &out) != 0) return false;
  return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

namespace {

// Standard input, of whatever kind (a pipe, a terminal, a file), read to its end or to the limit and
// one byte past it.
InputFile readStandardInput(std::size_t limit) {
  InputFile file;
  const std::size_t most = limit + 1;
  while (file.bytes.size() < most) {
    const std::size_t got = file.bytes.size();
    file.bytes.resize(std::min(most, got + 65536));
    const ssize_t n = ::read(STDIN_FILENO, file.bytes.data() + got, file.bytes.size() - got);
    // Cuts the buffer back to what really arrived. A failed read returns -1, which counts as 0
    // here, so a retry starts from the same place.
    file.bytes.resize(got + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) file.error = errorWords(errno);
    if (n <= 0) break;
  }
  file.size = file.bytes.size();
  if (!file.error.empty()) file.bytes.clear();
  return file;
}

}  // namespace

// The caller owns the returned descriptor and must close it. It must pass an empty error, since
// text left in it would be taken for a failure at the end.
int standardInputAsFile(std::uint64_t limit, std::string& error) {
  const int copy = ::memfd_create("standard input", MFD_CLOEXEC);
  if (copy < 0) {
    error = errorWords(errno);
    return -1;
  }
  std::array<std::uint8_t, 65536> chunk{};
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errorWords(errno);
    if (n <= 0) break;
    total += static_cast<std::uint64_t>(n);
    // Tested before the chunk is written, so the copy never grows past the limit; input of exactly
    // the limit passes.
    if (total > limit) {
      error = "standard input holds more than " + std::to_string(limit) + " bytes";
      break;
    }
    if (::write(copy, chunk.data(), static_cast<std::size_t>(n)) != n) {
      error = errorWords(errno);
      break;
    }
  }
  // Writing left the offset at the end, where a reader would find nothing.
  if (error.empty() && ::lseek(copy, 0, SEEK_SET) != 0) error = errorWords(errno);
  if (!error.empty()) {
    ::close(copy);
    return -1;
  }
  return copy;
}

InputFile readInputFile(const std::filesystem::path& path, std::size_t limit) {
  if (path == "-") return readStandardInput(limit);
  InputFile file;
  // Opened without waiting, so that a FIFO is refused rather than waited on; the kind is taken
  // from the open file itself, so nothing can be swapped in between.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    file.error = errorWords(errno);
    return file;
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    file.error = errorWords(errno);
  } else if (!S_ISREG(info.st_mode)) {
    file.error = notRegular(info.st_mode);
  } else {
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    const std::size_t most = limit + 1;
    file.bytes.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), most)));
    std::size_t got = 0;
    while (got < most) {
      // A full buffer must grow before the next read, because a read of zero bytes returns 0 and
      // would look like the end.
      if (got == file.bytes.size()) file.bytes.resize(std::min(most, got + 65536));  // the file grew
      const ssize_t n = ::read(descriptor, file.bytes.data() + got, file.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        file.error = errorWords(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    file.bytes.resize(got);
    // A 5000-byte file under a limit of 1000 yields 1001 bytes but a size of 5000; got wins when
    // the file grew after fstat.
    file.size = std::max<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), got);
  }
  ::close(descriptor);
  if (!file.error.empty()) file.bytes.clear();
  return file;
}

}  // namespace tool_files
