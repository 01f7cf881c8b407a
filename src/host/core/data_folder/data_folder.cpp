/*
 * Finds the folder to read data from, taking a folder for a data pack when its font file resolves
 * inside it.
 */
#include "host/core/data_folder/data_folder.h"

#include <array>

#include "platform/dos_files.h"

namespace host {

bool holdsDataPack(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  return platform::DosFiles(folder).resolve("LBM\\FONT.LBM").has_value();
}

std::filesystem::path findDataFolder(const std::string& asked, const std::filesystem::path& current,
                                     const std::filesystem::path& executable) {
  // An asked folder wins without a check for the pack.
  if (!asked.empty()) return std::filesystem::absolute(asked);
  if (holdsDataPack(current)) return current;
  if (!executable.empty()) {
    const std::filesystem::path beside = executable.parent_path();
    for (const std::filesystem::path& folder : std::array{beside / "run", beside / ".." / "share" / "vxlorva"}) {
      // With the program in /usr/bin, the second candidate normalises to /usr/share/vxlorva.
      if (holdsDataPack(folder)) return folder.lexically_normal();
    }
  }
  return current;
}

std::filesystem::path runningExecutable() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  // An unreadable link gives an empty path, which makes findDataFolder skip the folders beside the
  // program.
  return error ? std::filesystem::path() : path;
}

}  // namespace host
