#include "host/program_runner.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "platform/program_exit.h"

namespace host {

int runProgram(platform::Pc& pc, const std::function<void()>& body) {
  constexpr int kInternalFault = 70;
  platform::MachineScope scope(pc);
  int code = 0;
  std::optional<std::string> fault;
  try {
    body();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  } catch (const std::exception& error) {
    fault = error.what();
    code = kInternalFault;
  }
  pc.host.programEnded(pc, code);
  // Said once the host has put the terminal back, so that it is not lost with the text screen.
  if (fault) std::cerr << "vxlorva: internal fault: " << *fault << '\n';
  return code;
}

}  // namespace host
