#include "host/program_runner.h"

#include <exception>
#include <iostream>

#include "platform/program_exit.h"

namespace host {

int runProgram(platform::Pc& pc, const std::function<void()>& body) {
  constexpr int kInternalFault = 70;
  platform::MachineScope scope(pc);
  int code = 0;
  try {
    body();
  } catch (const platform::ProgramExit& exit) {
    code = exit.code;
  } catch (const std::exception& fault) {
    std::cerr << "vxlorva: internal fault: " << fault.what() << '\n';
    code = kInternalFault;
  }
  pc.host.programEnded(pc, code);
  return code;
}

}  // namespace host
