// Reads our picture files with netpbm's ilbmtoppm, an IFF reader written independently of ours.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_binary.h"

namespace netpbm {

// Takes the first folder in PATH order that holds an entry of this name. It tests existence alone,
// not whether the entry can be executed.
inline std::optional<std::filesystem::path> findTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return std::nullopt;
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3, maxval 255
  std::string error;
};

// Parses a binary PPM (P6) with maxval 255, as ilbmtoppm writes it.
inline Image parsePpm(const std::string& bytes) {
  Image image;
  std::istringstream in(bytes);
  std::string magic;
  int maxval = 0;
  in >> magic >> image.width >> image.height >> maxval;
  // A header field that is missing or not a number leaves its variable at 0, so this one test also
  // turns away empty and garbled output.
  if (magic != "P6" || maxval != 255 || image.width <= 0 || image.height <= 0) {
    image.error = "not a P6 image with maxval 255";
    return image;
  }
  // Skip exactly one byte: the first raster byte may itself have a whitespace value, such as 10,
  // and belongs to the picture.
  in.get();  // the one whitespace byte before the raster
  const std::size_t size = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  // For "P6\n320 200\n255\n" the raster starts at 15 and takes 192000 bytes, so 192015 are needed.
  // Bytes beyond that are ignored.
  if (bytes.size() < start + size) {
    image.error = "raster cut off";
    return image;
  }
  image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
  return image;
}

inline Image failure(std::string error) {
  Image image;
  image.error = std::move(error);
  return image;
}

// The outcome is in `error`: empty means that `rgb` holds the whole picture.
inline Image ilbmToPpm(const std::filesystem::path& file) {
  const auto tool = findTool("ilbmtoppm");
  if (!tool) return failure("ilbmtoppm not found: install the Debian package netpbm");
  // The path is made absolute because the tool runs in the temporary directory, where a relative
  // one would no longer lead to the file.
  const auto run = testing_support::runBinary(tool->string(), {std::filesystem::absolute(file).string()},
                                              std::filesystem::temp_directory_path(), {}, std::chrono::seconds(60));
  // A run killed at the time limit has exit code -1, so it fails here too.
  if (run.exitCode != 0) return failure("ilbmtoppm failed: " + run.err);
  return parsePpm(run.out);
}

}  // namespace netpbm
