#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "formats/file_reasons.h"

namespace platform {

namespace {

constexpr std::size_t kMaxOpenFiles = 15;

char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldCase(x) == foldCase(y); });
}

std::vector<std::string> components(std::string_view dosName) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : dosName) {
    if (c == '\\' || c == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// A component that names anything but an entry of the folder it is in is not accepted: no drive,
// no empty name, no "." or "..".
bool acceptable(const std::string& part) {
  return !part.empty() && part != "." && part != ".." && part.find(':') == std::string::npos &&
         part.find('\0') == std::string::npos;
}

std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder, const std::string& part) {
  std::error_code error;
  const std::filesystem::path exact = folder / part;
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
  std::vector<std::string> matches;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (sameName(name, part)) matches.push_back(name);
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  return folder / matches.front();
}

// Why a file found in the data pack could not be opened: one that names nothing then is a symlink to
// nothing; else in the words every program uses.
std::string openFailure(int error) { return error == ENOENT ? "a symlink to nothing" : formats::errorWords(error); }

}  // namespace

DosFiles::DosFiles(std::filesystem::path currentDirectory)
    : root_(std::move(currentDirectory)), rootDescriptor_(::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

DosFiles::~DosFiles() {
  for (auto& [handle, file] : open_) {
    if (file.descriptor >= 0) ::close(file.descriptor);
  }
  if (rootDescriptor_ >= 0) ::close(rootDescriptor_);
}

std::optional<std::filesystem::path> DosFiles::resolve(std::string_view dosName) const {
  std::filesystem::path here = root_;
  for (const std::string& part : components(dosName)) {
    if (!acceptable(part)) return std::nullopt;
    auto next = findEntry(here, part);
    if (!next) return std::nullopt;
    here = *next;
  }
  return here;
}

const FileFault* DosFiles::faultFor(std::string_view dosName) const {
  for (const FileFault& fault : faults_) {
    if (sameName(fault.name, dosName)) return &fault;
  }
  return nullptr;
}

DosFiles::OpenFile* DosFiles::find(int handle) {
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : &it->second;
}

std::optional<std::uint16_t> DosFiles::openAsSpelled(std::string_view dosName, const std::vector<std::string>& parts,
                                                     int& handle) {
  if (!std::all_of(parts.begin(), parts.end(), acceptable)) return std::nullopt;
  // Non-blocking and never a controlling terminal, so that opening whatever is found there cannot
  // hang or take the terminal before it is seen not to be a regular file; for a regular file the
  // flag changes nothing. From the current directory's own descriptor, so that the system walks
  // only the name's own components.
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  std::string relative;
  for (const std::string& part : parts) relative += (relative.empty() ? "" : "/") + part;
  // A small file read before and still the same is read from memory: one look at it, no open.
  if (KeptFiles::Bytes kept = kept_.find(rootDescriptor_, relative)) {
    if (open_.size() >= kMaxOpenFiles) return dos_status::kTooManyOpenFiles;
    handle = nextHandle_++;
    const auto size = static_cast<std::int64_t>(kept->size());
    open_.emplace(handle, OpenFile{-1, std::string(dosName), 0, size, root_ / relative, std::move(kept)});
    return dos_status::kOk;
  }
  const int descriptor = rootDescriptor_ >= 0 ? ::openat(rootDescriptor_, relative.c_str(), kFlags)
                                              : ::open((root_ / relative).c_str(), kFlags);
  if (descriptor < 0) return std::nullopt;
  struct stat info {};
  const bool known = ::fstat(descriptor, &info) == 0;
  if (!known || !S_ISREG(info.st_mode) || open_.size() >= kMaxOpenFiles) {
    ::close(descriptor);
    if (!known) return std::nullopt;
    if (S_ISREG(info.st_mode)) return dos_status::kTooManyOpenFiles;
    lastRefusal_ = OpenRefusal{std::string(dosName), root_ / relative, formats::notRegular(info.st_mode)};
    return dos_status::kAccessDenied;
  }
  handle = nextHandle_++;
  // A small file is kept, and read from memory from now on.
  KeptFiles::Bytes kept = rootDescriptor_ >= 0 ? kept_.keep(relative, descriptor, info) : nullptr;
  if (kept) ::close(descriptor);
  open_.emplace(handle, OpenFile{kept ? -1 : descriptor, std::string(dosName), 0, info.st_size, root_ / relative,
                                 std::move(kept)});
  noteIfEmpty(dosName, root_ / relative, info.st_size);
  return dos_status::kOk;
}

void DosFiles::noteIfEmpty(std::string_view dosName, const std::filesystem::path& hostPath, std::int64_t size) {
  const auto sameName = [&](const SizedFile& seen) { return seen.dosName == dosName; };
  if (size == 0 && std::none_of(emptyFiles_.begin(), emptyFiles_.end(), sameName)) {
    emptyFiles_.push_back(SizedFile{std::string(dosName), hostPath, 0});
  }
}

std::uint16_t DosFiles::open(std::string_view dosName, int& handle) {
  handle = -1;
  lastNotFound_.reset();
  lastRefusal_.reset();
  if (const FileFault* fault = faultFor(dosName); fault && fault->openStatus != 0) return fault->openStatus;
  const auto parts = components(dosName);
  // A name spelled as the files are needs one open and one look at what was opened; only a name
  // that differs in case, or is missing, is looked up folder by folder.
  if (const auto status = openAsSpelled(dosName, parts, handle)) return *status;
  const auto path = resolve(dosName);
  if (!path) {
    // Tell a missing folder from a missing file, as DOS does.
    std::string folder;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder += (i ? "\\" : "") + parts[i];
    const bool folderThere = parts.size() == 1 || resolve(folder).has_value();
    lastNotFound_ = std::string(dosName);
    return folderThere ? dos_status::kFileNotFound : dos_status::kPathNotFound;
  }
  // The kind is taken from the open file itself, so nothing can be swapped in between; a FIFO or a
  // device is opened without waiting and closed again unread.
  const auto refuse = [&](std::string reason) {
    lastRefusal_ = OpenRefusal{std::string(dosName), *path, std::move(reason)};
    return dos_status::kAccessDenied;
  };
  const int descriptor = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) return refuse(openFailure(errno));
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    const int error = errno;
    ::close(descriptor);
    return refuse(openFailure(error));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return refuse(formats::notRegular(info.st_mode));
  }
  if (open_.size() >= kMaxOpenFiles) {
    ::close(descriptor);
    return dos_status::kTooManyOpenFiles;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  handle = nextHandle_++;
  open_.emplace(handle, OpenFile{descriptor, std::string(dosName), 0, std::nullopt, *path});
  noteIfEmpty(dosName, *path, info.st_size);
  return dos_status::kOk;
}

std::uint16_t DosFiles::size(int handle, std::int32_t& bytes) {
  bytes = 0;
  OpenFile* file = find(handle);
  if (file == nullptr) return dos_status::kInvalidHandle;
  const FileFault* fault = faultFor(file->dosName);
  if (fault && fault->sizeStatus != 0) return fault->sizeStatus;
  if (!file->size) {
    struct stat info {};
    if (::fstat(file->descriptor, &info) != 0) return dos_status::kAccessDenied;
    file->size = info.st_size;
  }
  bytes = static_cast<std::int32_t>(std::min<off_t>(*file->size, 0x7FFFFFFF));
  lastSized_ = SizedFile{file->dosName, file->hostPath, *file->size};
  if (fault && fault->sizeShown) bytes = *fault->sizeShown;
  return dos_status::kOk;
}

std::uint16_t DosFiles::seek(int handle, std::int32_t offset) {
  OpenFile* file = find(handle);
  if (file == nullptr) return dos_status::kInvalidHandle;
  if (offset < 0) return dos_status::kDiskReadError;
  if (file->kept) {
    file->position = static_cast<std::uint32_t>(offset);
    return dos_status::kOk;
  }
  if (::lseek(file->descriptor, offset, SEEK_SET) < 0) return dos_status::kDiskReadError;
  return dos_status::kOk;
}

std::uint16_t DosFiles::read(int handle, std::span<std::uint8_t> into, std::uint16_t& count) {
  count = 0;
  OpenFile* file = find(handle);
  if (file == nullptr) return dos_status::kInvalidHandle;
  std::size_t wanted = std::min<std::size_t>(into.size(), 0xFFFF);
  const FileFault* fault = faultFor(file->dosName);
  if (fault && fault->readStatus != 0) return fault->readStatus;
  if (fault && fault->readLimit) {
    wanted = std::min<std::size_t>(wanted, *fault->readLimit - std::min(*fault->readLimit, file->delivered));
  }
  std::size_t got = 0;
  if (file->kept) {
    const std::size_t size = file->kept->size();
    if (file->position < size) {
      got = std::min(wanted, size - file->position);
      std::copy_n(file->kept->begin() + file->position, got, into.begin());
      file->position += static_cast<std::uint32_t>(got);
    }
  }
  while (!file->kept && got < wanted) {
    const ssize_t n = ::read(file->descriptor, into.data() + got, wanted - got);
    if (n < 0) return dos_status::kDiskReadError;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  file->delivered += static_cast<std::uint32_t>(got);
  count = static_cast<std::uint16_t>(got);
  return dos_status::kOk;
}

std::uint16_t DosFiles::close(int handle) {
  OpenFile* file = find(handle);
  if (file == nullptr) return dos_status::kInvalidHandle;
  const FileFault* fault = faultFor(file->dosName);
  const std::uint16_t status = fault ? fault->closeStatus : 0;
  if (file->descriptor >= 0) ::close(file->descriptor);
  open_.erase(handle);
  return status;
}

}  // namespace platform
