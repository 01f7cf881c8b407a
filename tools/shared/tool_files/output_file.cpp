#include "shared/tool_files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <random>

#include "shared/tool_files/input_file.h"

namespace tool_files {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }
  // Closes it now, and says whether the close went well (a write can fail only there).
  bool close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0;
  }

 private:
  int descriptor_;
};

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

// A new file in `folder` that has no name yet; where the file system cannot make one, a new file
// with a fresh name made exclusively, which `name` then holds.
int newFileIn(const std::filesystem::path& folder, std::filesystem::path& name) {
  const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) return unnamed;
  std::string pattern = (folder / ".lorva-XXXXXX").string();
  const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (named >= 0) name = pattern;
  return named;
}

// Gives the unnamed file a fresh name in `folder`; linkat never follows or replaces what is there.
bool nameFile(int descriptor, const std::filesystem::path& folder, std::filesystem::path& name) {
  std::random_device seed;
  std::mt19937_64 pick(seed());
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::array<char, 32> suffix{};
    std::snprintf(suffix.data(), suffix.size(), ".lorva-%016llx", static_cast<unsigned long long>(pick()));
    const std::filesystem::path candidate = folder / suffix.data();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

bool sameFile(const std::filesystem::path& input, const std::filesystem::path& output) {
  struct stat in {};
  struct stat out {};
  if (::stat(input.c_str(), &in) != 0 || ::stat(output.c_str(), &out) != 0) return false;
  return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  // The file the path names, through any links, so that a link is never replaced by a file.
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  if (ec) return "cannot replace " + path.string() + ": " + errorWords(ec.value());
  struct stat old {};
  if (::stat(target.c_str(), &old) != 0) return "cannot replace " + path.string() + ": " + errorWords(errno);
  if (!S_ISREG(old.st_mode)) return "cannot replace " + path.string() + ": not a regular file";
  const std::filesystem::path folder = target.parent_path();

  std::filesystem::path name;  // the new file's name once it has one
  Descriptor file(newFileIn(folder, name));
  if (file.get() < 0) return "cannot write a new file in " + folder.string() + ": " + errorWords(errno);
  // Says why with the error of the step that failed, and takes the new file away again.
  const auto fail = [&](const char* what) {
    const int error = errno;
    if (!name.empty()) ::unlink(name.c_str());
    return std::string(what) + " " + path.string() + ": " + errorWords(error);
  };
  if (!writeAll(file.get(), bytes)) return fail("cannot write the new");
  ::fchmod(file.get(), old.st_mode & 07777);
  // Kept as the old file's owner where the tool may give it (run by that owner or by root).
  if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) ::fchmod(file.get(), old.st_mode & 0777);
  if (::fsync(file.get()) != 0) return fail("cannot flush to disk the new");
  if (name.empty() && !nameFile(file.get(), folder, name)) return fail("cannot give a name to the new");
  if (!file.close()) return fail("cannot write the new");
  if (::rename(name.c_str(), target.c_str()) != 0) return fail("cannot replace");
  // The rename itself is made lasting by flushing the folder.
  Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return {};
}

}  // namespace tool_files
