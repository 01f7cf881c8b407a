/*
 * Serves repeat opens from memory: the caller tries find first and, on a miss, opens the file and
 * passes its descriptor to keep, both sharing one list ordered by use.
 */
#include "platform/kept_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

KeptFiles::Bytes KeptFiles::find(int folder, const std::string& relative) {
  if (folder < 0) return nullptr;
  const auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) { return kept.relative == relative; });
  if (it == kept_.end()) return nullptr;
  struct stat now {};
  // Flag 0 follows symlinks, as the fstat of an opened file does, so both looks describe the
  // target.
  if (::fstatat(folder, relative.c_str(), &now, 0) != 0 || !S_ISREG(now.st_mode) || !sameFile(now, it->info)) {
    kept_.erase(it);
    return nullptr;
  }
  // With A B C kept, finding B leaves A C B, so the front is the next to go.
  std::rotate(it, it + 1, kept_.end());
  return kept_.back().bytes;
}

KeptFiles::Bytes KeptFiles::keep(const std::string& relative, int descriptor, const struct stat& info) {
  if (!S_ISREG(info.st_mode) || info.st_size <= 0 || info.st_size > kLargestFile) return nullptr;
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes->size()) {
    // pread leaves the descriptor's offset alone, so after a nullptr the caller can still read
    // from the start.
    const ssize_t n = ::pread(descriptor, bytes->data() + got, bytes->size() - got, static_cast<off_t>(got));
    if (n <= 0) return nullptr;
    got += static_cast<std::size_t>(n);
  }
  // Dropped before the count is checked, so replacing a name pushes out no other file.
  std::erase_if(kept_, [&](const Kept& kept) { return kept.relative == relative; });
  if (kept_.size() >= kMostFiles) kept_.erase(kept_.begin());
  kept_.push_back(Kept{relative, info, bytes});
  return kept_.back().bytes;
}

}  // namespace platform
