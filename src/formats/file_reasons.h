// Why a file could not be read, in the words every message of the programs uses: one wording for
// the reader's data pack and the tools' inputs alike.
#pragma once

#include <string>

namespace formats {

// What a file that is not a regular file is, as a user would call it ("a FIFO, not a regular file").
std::string notRegular(unsigned mode);
// The reason for a system error number of an open or a read ("no such file", "permission denied",
// "a symlink loop"; else the system's own words, in lower case).
std::string errorWords(int error);

}  // namespace formats
