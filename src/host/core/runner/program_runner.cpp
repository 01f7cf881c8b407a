#include "host/core/runner/program_runner.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "formats/quoted.h"
#include "formats/thousands.h"
#include "host/core/runner/host_failure.h"
#include "platform/program_exit.h"

namespace host {
namespace {

constexpr std::int64_t kLargestDosFile = 65535;

}  // namespace

int runProgram(platform::Pc& pc, const std::function<void()>& body) {
  constexpr int kInternalFault = 70;
  constexpr int kFatalReport = 1;  // the exit code of the program's fatal error report
  platform::MachineScope scope(pc);
  constexpr int kHostFailure = 1;
  int code = 0;
  std::optional<std::string> fault;
  std::optional<std::string> failure;
  try {
    body();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  } catch (const HostFailure& stopped) {
    failure = stopped.message;
    code = kHostFailure;
  } catch (const std::exception& error) {
    fault = error.what();
    code = kInternalFault;
  }
  try {
    pc.host.programEnded(pc, code);
  } catch (const HostFailure& stopped) {
    if (!failure) failure = stopped.message;
    code = kHostFailure;
  }
  // Said once the host has put the terminal back, so that it is not lost with the text screen.
  if (fault) std::cerr << "vxlorva: internal fault: " << *fault << '\n';
  if (failure) {
    std::cerr << "vxlorva: " << *failure << '\n';
    return code;
  }
  // A fatal report right after an open that found nothing: say where the program looked, since
  // its own message names no file.
  if (code == kFatalReport && pc.files.lastNotFound()) {
    std::cerr << "vxlorva: " << *pc.files.lastNotFound() << " was not found in "
              << formats::quoted(pc.files.currentDirectory().string())
              << " (--data DIR names the data pack's folder)\n";
  } else if (code == kFatalReport && pc.files.lastRefusal()) {
    // The program's message says "not found" for a file that is there but cannot be read; say why.
    const platform::OpenRefusal& refusal = *pc.files.lastRefusal();
    std::cerr << "vxlorva: " << refusal.dosName << " (" << formats::quoted(refusal.hostPath.string())
              << ") cannot be read: " << refusal.reason << '\n';
  } else if (code == kFatalReport && pc.files.lastSized() && pc.files.lastSized()->size > kLargestDosFile) {
    // A volume too large to take: the program's report names no file.
    const platform::SizedFile& file = *pc.files.lastSized();
    std::cerr << "vxlorva: " << file.dosName << " (" << formats::quoted(file.hostPath.string()) << ") holds "
              << formats::withThousands(static_cast<std::uint64_t>(file.size))
              << " bytes, more than the 65,535 a volume may hold\n";
  }
  // The program passes over an empty picture, font sheet or clip without a word, and an empty
  // volume is only "too few entries" to it.
  for (const platform::SizedFile& file : pc.files.emptyFiles()) {
    std::cerr << "vxlorva: " << file.dosName << " (" << formats::quoted(file.hostPath.string()) << ") is empty\n";
  }
  return code;
}

}  // namespace host
