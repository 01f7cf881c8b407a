// A folder of one's own for files that are needed only for a while: made fresh in the temporary
// directory under a name no one else can take first (mkdtemp), and removed with everything in it
// when the object goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace formats {

class ScratchFolder {
 public:
  // A new folder "<prefix>-XXXXXX" in the temporary directory; throws std::filesystem::filesystem_error
  // when none can be made.
  explicit ScratchFolder(std::string_view prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace formats
