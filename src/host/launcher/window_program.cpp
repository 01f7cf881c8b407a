#include "host/launcher/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "formats/standard_error.h"

namespace host {

void startWindowProgram(const std::string& name, const std::vector<std::string>& arguments) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    formats::sayOnStandardError("vxlorva: cannot find the window program beside this one (" + error.message() + ")");
    return;
  }
  // Beside this program in a build; installed, in libexec/ beside bin/, where the programs that a
  // person does not start go (one level under the prefix, so that the data pack is found from it
  // as from bin/).
  const std::filesystem::path folder = self.parent_path();
  std::string program = (folder / name).string();
  if (const auto installed = folder.parent_path() / "libexec" / name;
      !std::filesystem::exists(program, error) && std::filesystem::exists(installed, error)) {
    program = installed.string();
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  execv(program.c_str(), argv.data());
  formats::sayOnStandardError("vxlorva: cannot start the window program " + program + " (" + std::strerror(errno) +
                              ")");
}

}  // namespace host
