// The reader as the whole-program table runs it, but the whole run twice in one process, the
// program's state reset between the two as the in-process tests reset it; only the second run's
// output, files and exit code are kept. The table's digests must hold for it too: state that the
// reset forgot (a module variable left out of its reset, say) makes the second run differ.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/core/options/host_options.h"
#include "reader.h"
#include "vxlorva/vxlorva.h"

namespace {

// Standard output and standard error go nowhere while it stands.
class Silenced {
 public:
  Silenced() : out_(::dup(STDOUT_FILENO)), err_(::dup(STDERR_FILENO)) {
    std::FILE* nothing = std::fopen("/dev/null", "w");
    if (nothing == nullptr) return;
    ::dup2(::fileno(nothing), STDOUT_FILENO);
    ::dup2(::fileno(nothing), STDERR_FILENO);
    std::fclose(nothing);
  }
  ~Silenced() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::dup2(out_, STDOUT_FILENO);
    ::dup2(err_, STDERR_FILENO);
    ::close(out_);
    ::close(err_);
  }
  Silenced(const Silenced&) = delete;
  Silenced& operator=(const Silenced&) = delete;

 private:
  int out_;
  int err_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  {
    const Silenced silenced;
    reader::runReader(arguments);
  }
  // The logs are appended to, so the first run's go; screenshots and the port log are written anew.
  const host::HostOptions options = host::parseHostOptions(arguments).options;
  for (const std::string& log : {options.soundLog, options.debugLog}) {
    std::error_code ignored;
    if (!log.empty()) std::filesystem::remove(log, ignored);
  }
  vxlorva::resetProgram();
  return reader::runReader(arguments);
}
