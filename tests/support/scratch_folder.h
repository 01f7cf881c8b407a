// Folders a test program writes into, each removed again when the program ends, so that runs
// leave nothing behind in the temporary directory.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

class ScratchFolders {
 public:
  ~ScratchFolders() {
    for (const auto& [name, folder] : folders_) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }
  const std::filesystem::path& folder(const std::string& name) {
    auto it = folders_.find(name);
    if (it == folders_.end()) {
      auto path = std::filesystem::temp_directory_path() / ("vxl-" + name + "-" + std::to_string(::getpid()));
      std::filesystem::create_directories(path);
      it = folders_.emplace(name, std::move(path)).first;
    }
    return it->second;
  }

 private:
  std::map<std::string, std::filesystem::path> folders_;
};

// The folder `name` of this test program: made at its first use, removed when the program ends.
inline const std::filesystem::path& scratchFolder(const std::string& name) {
  static ScratchFolders folders;
  return folders.folder(name);
}

}  // namespace testing_support
