#include "host/core/runner/program_runner.h"

#include <exception>
#include <optional>
#include <string>

#include "formats/quoted.h"
#include "formats/standard_error.h"
#include "formats/thousands.h"
#include "host/core/runner/host_failure.h"
#include "platform/program_exit.h"

namespace host {
namespace {

constexpr std::int64_t kLargestDosFile = 65535;
constexpr int kFatalReport = 1;  // the exit code of the program's fatal error report

void sayLine(const std::string& text) { formats::sayOnStandardError("vxlorva: " + text); }

// What the program's own words leave unsaid about how it ended. Its own function, never inlined:
// it runs only once the program has ended, and the page's first part holds only what runs before
// its first frame.
[[gnu::noinline]] void sayHowItEnded(const platform::Pc& pc, int code, const std::optional<std::string>& fault,
                                     const std::optional<std::string>& failure) {
  if (fault) sayLine("internal fault: " + *fault);
  if (failure) {
    sayLine(*failure);
    return;
  }
  // A fatal report right after an open that found nothing: say where the program looked, since
  // its own message names no file.
  if (code == kFatalReport && pc.files.lastNotFound()) {
    sayLine(*pc.files.lastNotFound() + " was not found in " + formats::quoted(pc.files.currentDirectory().string()) +
            " (--data DIR names the data pack's folder)");
  } else if (code == kFatalReport && pc.files.lastRefusal()) {
    // The program's message says "not found" for a file that is there but cannot be read; say why.
    const platform::OpenRefusal& refusal = *pc.files.lastRefusal();
    sayLine(refusal.dosName + " (" + formats::quoted(refusal.hostPath.string()) +
            ") cannot be read: " + refusal.reason);
  } else if (code == kFatalReport && pc.files.lastSized() && pc.files.lastSized()->size > kLargestDosFile) {
    // A volume too large to take: the program's report names no file.
    const platform::SizedFile& file = *pc.files.lastSized();
    sayLine(file.dosName + " (" + formats::quoted(file.hostPath.string()) + ") holds " +
            formats::withThousands(static_cast<std::uint64_t>(file.size)) +
            " bytes, more than the 65,535 a volume may hold");
  }
  // The program passes over an empty picture, font sheet or clip without a word, and an empty
  // volume is only "too few entries" to it.
  for (const platform::SizedFile& file : pc.files.emptyFiles()) {
    sayLine(file.dosName + " (" + formats::quoted(file.hostPath.string()) + ") is empty");
  }
}

}  // namespace

int runProgram(platform::Pc& pc, const std::function<void()>& body) {
  constexpr int kInternalFault = 70;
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
  sayHowItEnded(pc, code, fault, failure);
  return code;
}

}  // namespace host
