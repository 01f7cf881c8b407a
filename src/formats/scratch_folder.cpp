/*
 * The constructor creates the directory and keeps its final name in path_, which the destructor
 * uses to delete the tree.
 */
#include "formats/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace formats {

ScratchFolder::ScratchFolder(std::string_view prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the X's inside name's own buffer, so path_ is set only afterwards.
  if (mkdtemp(name.data()) == nullptr) {
    throw std::filesystem::filesystem_error("cannot make a scratch folder", name,
                                            std::error_code(errno, std::generic_category()));
  }
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // With an error_code a failed removal is dropped, not thrown out of the destructor, which would
  // terminate the program.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace formats
