// Folders a test writes into, each removed again with all it holds, so that runs leave nothing
// behind in the temporary directory and no two tests, nor two test programs, share one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "formats/scratch_folder.h"
#include "support/file_contents.h"

namespace testing_support {

// A fresh, empty folder "vxl-<name>-XXXXXX" in the temporary directory (formats::ScratchFolder), with
// the given subfolders made in it, removed when the object goes; and ways to write files into it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name, std::initializer_list<std::string_view> subfolders = {})
      : folder_("vxl-" + name), path_(folder_.path()) {
    // Open to others as a folder made with the usual umask is, for the runs a test makes as another user.
    namespace fs = std::filesystem;
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (std::string_view sub : subfolders) std::filesystem::create_directories(path_ / sub);
  }

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  // Writes `bytes` as `relative` ('/' between components), making the folders on the way.
  void write(const std::filesystem::path& relative, std::string_view bytes) const {
    writeFile(path_ / relative, bytes);
  }
  void write(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) const {
    writeFile(path_ / relative, bytes);
  }

 private:
  formats::ScratchFolder folder_;
  std::filesystem::path path_;
};

// The folder `name` of this test program: made at its first use, removed when the program ends.
inline const std::filesystem::path& scratchFolder(const std::string& name) {
  static std::map<std::string, std::unique_ptr<ScratchFolder>> folders;
  std::unique_ptr<ScratchFolder>& folder = folders[name];
  if (!folder) folder = std::make_unique<ScratchFolder>(name);
  return folder->path();
}

}  // namespace testing_support
