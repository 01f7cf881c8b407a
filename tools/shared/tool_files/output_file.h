// Files a tool writes: never on top of its own input, and a file replaced in place is replaced
// whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tool_files {

// True when `output` is the file `input` is, by device and inode: through a link or another name
// too. False when either is not there.
bool sameFile(const std::filesystem::path& input, const std::filesystem::path& output);

// Replaces the file at `path` by `bytes`: written to a new file in the same folder (made without a
// name, so that nothing placed there beforehand is written through and a kill leaves nothing
// behind), flushed to disk with the old file's permissions, then renamed over it. A symlink at
// `path` keeps pointing where it did, and the file it names is the one replaced. Returns why it
// could not be done, empty on success; the old file is then as it was.
std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace tool_files
