/*
 * Reads a file whole into memory and replaces one by way of a temporary file. Both functions
 * report failure as a message in which empty means success, and a file handle closes itself on
 * every return.
 */
#include "volume_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace volume_tools {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string lastError() { return std::strerror(errno); }

}  // namespace

FileBytes readFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  // On some systems a directory opens like a file and fails only on reading, so it is ruled out
  // first.
  if (std::filesystem::is_directory(path, ec)) return {{}, "is a directory"};
  const File file(std::fopen(path.c_str(), "rb"));
  if (!file) return {{}, lastError()};
  FileBytes result;
  std::array<std::uint8_t, 65536> chunk{};
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
    result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  // fread returns 0 both at the end and on an error; bytes read before an error are dropped.
  if (std::ferror(file.get()) != 0) return {{}, "read error"};
  return result;
}

std::string replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::path temporary = path;
  // Staying in the same directory keeps the temporary on the same file system, which a rename
  // needs.
  temporary += ".lorva-wrap.tmp";
  {
    const File file(std::fopen(temporary.c_str(), "wb"));
    if (!file) return "cannot write " + temporary.string() + ": " + lastError();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    if (!written || std::fflush(file.get()) != 0) {
      // Taken before the removal, which could overwrite errno.
      const std::string error = lastError();
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return "cannot write " + temporary.string() + ": " + error;
    }
  }
  std::error_code ec;
  const auto permissions = std::filesystem::status(path, ec).permissions();
  if (!ec) std::filesystem::permissions(temporary, permissions, ec);
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return "cannot replace " + path.string() + ": " + ec.message();
  }
  return {};
}

}  // namespace volume_tools
