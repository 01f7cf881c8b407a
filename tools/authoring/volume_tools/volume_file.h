// Reading a volume whole, and replacing it on disk without ever leaving it half written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace volume_tools {

struct FileBytes {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty when the file was read
};

FileBytes readFileBytes(const std::filesystem::path& path);

// Writes `bytes` to a new file beside `path`, then renames it over `path`, keeping the old file's
// permissions. Returns an error message, empty on success.
std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace volume_tools
