// A file named on a tool's command line, read as outside bytes: only a regular file is read, and
// never more than the format's limit and one byte past it, so that /dev/zero, a FIFO or a folder
// named by mistake neither waits nor fills memory, and a file that is too large says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/file_reasons.h"

namespace tool_files {

struct InputFile {
  std::vector<std::uint8_t> bytes;  // the whole file, or its first limit + 1 bytes when it is larger
  std::uint64_t size = 0;           // the bytes the file holds
  std::string error;                // why it cannot be read, in plain words; empty when it was read

  bool tooLarge(std::size_t limit) const { return size > limit; }
};

// True when `output` is the file `input` is, by device and inode: through a link or another name
// too. False when either is not there. A tool refuses to write over its own input.
bool sameFile(const std::filesystem::path& input, const std::filesystem::path& output);

// Reads `path` up to `limit` + 1 bytes; a `path` of "-" is standard input, whatever it is. The
// error is one of "no such file", "a folder, not a regular file" (a FIFO, a device, a socket), "a
// symlink loop", "permission denied", or the system's own words for anything else.
InputFile readInputFile(const std::filesystem::path& path, std::size_t limit);

// Standard input copied into an unnamed regular file (in memory), for a reader that wants a file it
// can seek in: its descriptor, at the start, or -1 with `error` set (past `limit` bytes too).
int standardInputAsFile(std::uint64_t limit, std::string& error);

// Why a file could not be read, in the words of every program (formats/file_reasons.h).
using formats::errorWords;
using formats::notRegular;

}  // namespace tool_files
