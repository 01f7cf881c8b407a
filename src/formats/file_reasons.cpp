/*
 * Turns a file mode or an errno value into a short phrase without the file's name, which the
 * caller adds.
 */
#include "formats/file_reasons.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace formats {

std::string notRegular(unsigned mode) {
  const char* kind = "a special file";
  if (S_ISDIR(mode)) kind = "a folder";
  else if (S_ISFIFO(mode)) kind = "a FIFO";
  else if (S_ISCHR(mode) || S_ISBLK(mode)) kind = "a device";
  else if (S_ISSOCK(mode)) kind = "a socket";
  return std::string(kind) + ", not a regular file";
}

std::string errorWords(int error) {
  switch (error) {
    case ENOENT:
      return "no such file";
    case ENOTDIR:
      return "no such file (a part of its path is not a folder)";
    case ELOOP:
      return "a symlink loop";
    case EACCES:
    case EPERM:
      return "permission denied";
    // open() on a socket's path fails with ENXIO, so these words match what notRegular builds for
    // S_ISSOCK.
    case ENXIO:
      return "a socket, not a regular file";
    case EISDIR:
      return "a folder, not a regular file";
    default: {
      std::string words = std::strerror(error);
      // Only the first letter is lowered: "Input/output error" becomes "input/output error". The
      // unsigned char cast keeps tolower's argument from being negative.
      if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
      return words;
    }
  }
}

}  // namespace formats
