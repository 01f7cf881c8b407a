/*
 * Builds the parts of the machine, puts its port devices on the bus, and lets a scope install one
 * machine and bring back the one before.
 */
#include "platform/pc.h"

#include <stdexcept>

namespace platform {

namespace detail {
Pc* installedMachine = nullptr;
void noMachineInstalled() { throw std::logic_error("no machine installed"); }
}  // namespace detail

Pc::Pc(Host& host_, PcConfig config)
    : host(host_),
      heap(config.heapBytes),
      vga(memory),
      files(config.currentDirectory),
      console(memory, host_),
      commandLine(config.arguments),
      dma(memory),
      soundBlaster(host_, dma) {
  vga.attachTo(ports);
  dma.attachTo(ports);
  soundBlaster.attachTo(ports);
}

MachineScope::MachineScope(Pc& pc) : previous_(detail::installedMachine) { detail::installedMachine = &pc; }
// Nested scopes must end in reverse order, or a stale pointer is put back.
MachineScope::~MachineScope() { detail::installedMachine = previous_; }

}  // namespace platform
