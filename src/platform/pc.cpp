#include "platform/pc.h"

#include <stdexcept>

namespace platform {

namespace {
Pc* current = nullptr;
}  // namespace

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

Pc& machine() {
  if (current == nullptr) throw std::logic_error("no machine installed");
  return *current;
}

bool hasMachine() { return current != nullptr; }

MachineScope::MachineScope(Pc& pc) : previous_(current) { current = &pc; }
MachineScope::~MachineScope() { current = previous_; }

}  // namespace platform
