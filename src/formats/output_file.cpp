#include "formats/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "formats/file_reasons.h"
#include "formats/quoted.h"

namespace formats {
namespace {

constexpr std::string_view kNewFilePrefix = ".lorva-";
constexpr std::size_t kNewFileDigits = 16;
constexpr int kMostLinks = 40;  // as the system follows them, before it calls it a loop

// A name this writer gives its new files: ".lorva-" and 16 hexadecimal digits.
bool isNewFileName(std::string_view name) {
  if (name.size() != kNewFilePrefix.size() + kNewFileDigits || !name.starts_with(kNewFilePrefix)) return false;
  for (const char c : name.substr(kNewFilePrefix.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::filesystem::path freshName(const std::filesystem::path& folder) {
  static thread_local std::mt19937_64 pick{std::random_device{}()};
  std::array<char, 32> name{};
  std::snprintf(name.data(), name.size(), "%.*s%016llx", static_cast<int>(kNewFilePrefix.size()), kNewFilePrefix.data(),
                static_cast<unsigned long long>(pick()));
  return folder / name.data();
}

// The descriptor behind /dev/stdout, /dev/fd/N, /proc/self/fd/N and the like: such a name is an
// open file of this process, to be written where it stands (a shell's ">>" appends), never replaced.
int ownDescriptorNamed(const std::filesystem::path& path) {
  const std::string text = path.lexically_normal().string();
  if (text == "/dev/stdout" || path == "-") return STDOUT_FILENO;
  if (text == "/dev/stderr") return STDERR_FILENO;
  const std::string folder = path.lexically_normal().parent_path().string();
  const bool descriptors = folder == "/dev/fd" || folder == "/proc/self/fd" || folder == "/proc/thread-self/fd" ||
                           folder == "/proc/" + std::to_string(::getpid()) + "/fd";
  if (!descriptors) return -1;
  const std::string number = path.filename().string();
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(number);
}

// Every catchable signal held back while the new file has a name of its own, so that a Ctrl-C or
// a kill's SIGTERM lands after the rename and leaves the old file or the new, never the name.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_{};
};

// The extended attributes of the old file (its ACL among them) on the new one, where the file
// system lets this user set them. WebAssembly's file systems have none.
void copyAttributes(const std::filesystem::path& from, int to) {
#if defined(__EMSCRIPTEN__)
  (void)from;
  (void)to;
#else
  const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<std::size_t>(size));
  const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
  if (got <= 0) return;
  for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    const ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    std::vector<char> value(static_cast<std::size_t>(length));
    if (::getxattr(from.c_str(), name, value.data(), value.size()) == length) {
      ::fsetxattr(to, name, value.data(), value.size(), 0);
    }
  }
#endif
}

// Whether a new file can be made without a name and named later through /proc. Not under
// WebAssembly, whose /proc (where there is one) is another process's.
bool unnamedFilesHere() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return ::access("/proc/self/fd", X_OK) == 0;
#endif
}

bool writeAll(int descriptor, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string writeErrorWords(int error) {
  switch (error) {
    case ENOSPC:
      return "no space left on the device";
    case EDQUOT:
      return "over the disk quota";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOENT:
      return "no such folder";
    case ENOTDIR:
      return "a part of its path is not a folder";
    case EISDIR:
      return "a folder, not a file";
    case EROFS:
      return "a read-only file system";
    case ELOOP:
      return "a symlink loop";
    case ENXIO:
      return "a socket or a device with nothing behind it";
    case EBADF:
      return "not an open file";
    default:
      return errorWords(error);
  }
}

OutputFile::OutputFile(std::filesystem::path target) : shown_(std::move(target)) {
  if (shown_.empty()) {
    fail(ENOENT, "no file named");
    return;
  }
  // Through the links, one at a time, to the file they name (which may not be there yet).
  std::filesystem::path path = shown_;
  struct stat info {};
  bool there = false;
  for (int links = 0;; ++links) {
    if (const int own = ownDescriptorNamed(path); own >= 0) {
      descriptor_ = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
      if (descriptor_ < 0) fail(errno);
      return;
    }
    if (links == kMostLinks) {
      fail(ELOOP);
      return;
    }
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        fail(errno);
        return;
      }
      break;
    }
    if (!S_ISLNK(info.st_mode)) {
      there = true;
      break;
    }
    std::array<char, 4096> link{};
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size() - 1);
    if (length < 0) {
      fail(errno);
      return;
    }
    const std::filesystem::path next(std::string(link.data(), static_cast<std::size_t>(length)));
    path = next.is_absolute() ? next : path.parent_path() / next;
  }

  if (there && S_ISDIR(info.st_mode)) {
    fail(EISDIR);
    return;
  }
  if (there && !S_ISREG(info.st_mode)) {
    // A device, a FIFO, a terminal: written into as it is, and never removed.
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) fail(errno);
    return;
  }
  if (there && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    fail(errno);
    return;
  }

  replacing_ = true;
  resolved_ = path;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  removeLeftovers(folder);
  // A new target is made as any new file is (the umask takes its part); a replaced one gets the old
  // file's mode once this user alone can reach the new file.
  const mode_t mode = info.st_mode & 07777;
  const mode_t made = there ? 0600 : 0666;
  // A new file without a name: nothing placed in the folder beforehand is written through, and a
  // kill before the rename leaves nothing. Where the file system cannot make one (or /proc, which
  // names it, is missing), a new name made exclusively.
  if (unnamedFilesHere()) descriptor_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, made);
  if (descriptor_ < 0) {
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
      tempName_ = freshName(folder);
      descriptor_ = ::open(tempName_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, made);
      if (descriptor_ < 0 && errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
      tempName_.clear();
      fail(errno);
      return;
    }
  }
  // Held while the file lives, so that the next writer's cleaning never takes a living one's.
  ::flock(descriptor_, LOCK_EX | LOCK_NB);
  if (there) ::fchmod(descriptor_, mode);
  if (there && (info.st_uid != ::geteuid() || info.st_gid != ::getegid())) {
    // The old owner is kept where this user may give it (as root); else the group and others lose
    // what they had, as the owner is now another.
    if (::fchown(descriptor_, info.st_uid, info.st_gid) != 0) ::fchmod(descriptor_, mode & 0700);
  }
  if (there) copyAttributes(path, descriptor_);
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
  if (!tempName_.empty()) {
    const HeldSignals held;
    ::unlink(tempName_.c_str());
    tempName_.clear();
  }
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

bool OutputFile::fail(int error, std::string_view what) {
  if (reason_.empty()) reason_ = what.empty() ? writeErrorWords(error) : std::string(what);
  discard();
  return false;
}

std::string OutputFile::failure() const {
  if (!failed()) return {};
  return "cannot write " + shownName() + ": " + reason_;
}

std::string OutputFile::shownName() const {
  return shown_ == "-" ? std::string("standard output") : formats::quoted(shown_.string());
}

bool OutputFile::write(std::span<const std::uint8_t> bytes) {
  if (failed()) return false;
  if (committed_ || descriptor_ < 0) return fail(EBADF, "written after it was closed");
  if (!writeAll(descriptor_, bytes)) return fail(errno);
  return true;
}

bool OutputFile::write(std::string_view text) {
  return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool OutputFile::commit() {
  if (failed()) return false;
  if (committed_ || descriptor_ < 0) return fail(EBADF, "written after it was closed");
  committed_ = true;
  if (!replacing_) {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0 && errno != EINTR) return fail(errno);
    return true;
  }
  // Flushed before it is named, so that after a crash of the machine the name holds the old
  // bytes or the new, never an empty file.
  if (::fsync(descriptor_) != 0) return fail(errno);
  {
    const HeldSignals held;
    if (tempName_.empty()) {
      const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
      for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = freshName(resolved_.has_parent_path() ? resolved_.parent_path() : ".");
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          tempName_ = candidate;
          break;
        }
        if (errno != EEXIST) return fail(errno);
      }
      if (tempName_.empty()) return fail(EEXIST);
    }
    if (::rename(tempName_.c_str(), resolved_.c_str()) != 0) return fail(errno);
    tempName_.clear();
  }
  const int descriptor = descriptor_;
  descriptor_ = -1;
  ::close(descriptor);
  // The rename made lasting by flushing the folder.
  const int folder =
      ::open(resolved_.has_parent_path() ? resolved_.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

std::string writeWholeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  OutputFile file(target);
  if (file.write(bytes)) file.commit();
  return file.failure();
}

std::string writeWholeFile(const std::filesystem::path& target, std::string_view text) {
  return writeWholeFile(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int removeLeftovers(const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
  // WebAssembly's file locks lock nothing, so a living writer's file cannot be told from a dead
  // one's: such leftovers stay.
  (void)folder;
  return 0;
#endif
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return 0;
  int removed = 0;
  while (const dirent* item = ::readdir(listing)) {
    if (!isNewFileName(item->d_name)) continue;
    const std::filesystem::path name = folder / item->d_name;
    const int file = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) continue;
    struct stat opened {};
    struct stat named {};
    // Only a regular file of this user that no living writer holds, and only while the name is
    // still that file.
    if (::fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(file, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino && ::unlink(name.c_str()) == 0) {
      ++removed;
    }
    ::close(file);
  }
  ::closedir(listing);
  return removed;
}

}  // namespace formats
