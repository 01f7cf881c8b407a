#include "formats/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace formats {

namespace {

// The errors a write to standard output can end with. Past a failed write the C library keeps only
// the stream's error flag; errno still holds the write's reason unless a later call failed, so it is
// taken only when it is one of these.
bool isWriteError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case EPIPE:
    case EFBIG:
    case EBADF:
    case EROFS:
    case EAGAIN:
    case EINVAL:
    case EPERM:
    case EACCES:
    case ENXIO:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string standardOutputFailure() {
  // The C++ streams on standard output (std::cout, formats::standardOutput) write through stdout
  // with no buffer of their own, so a write of theirs that failed is stdout's error too.
  const int reason = errno;  // where an earlier write failed, its reason, unless a later call failed too
  errno = 0;
  if (std::fflush(stdout) != 0) return std::strerror(errno != 0 ? errno : EIO);
  if (std::ferror(stdout) == 0) return {};
  return isWriteError(reason) ? std::strerror(reason) : "a write failed";
}

int checkedExit(std::string_view program, int status) {
  const std::string failure = standardOutputFailure();
  if (failure.empty()) return status;
  std::fprintf(stderr, "%.*s: cannot write to standard output: %s\n", static_cast<int>(program.size()), program.data(),
               failure.c_str());
  return status == 0 ? 1 : status;
}

}  // namespace formats
