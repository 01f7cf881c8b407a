// The modelled PC: memory with its heap, the port bus with its devices, keyboard, files, clock,
// random generator, console, command line, and the text the screen shows. The program reaches it
// through the services in services.h; a test builds one, installs it with MachineScope, and looks at any part of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/dma_controller.h"
#include "platform/dos_files.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/port_bus.h"
#include "platform/random_generator.h"
#include "platform/sound_blaster.h"
#include "platform/text_layer.h"
#include "platform/vga.h"

namespace platform {

struct PcConfig {
  std::filesystem::path currentDirectory = std::filesystem::current_path();
  std::vector<std::string> arguments;
  std::uint32_t heapBytes = Heap::kDefaultBytes;
};

class Pc {
 public:
  Pc(Host& host, PcConfig config);
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Host& host;
  Memory memory;
  Heap heap;
  PortBus ports;
  Vga vga;
  Keyboard keyboard;
  DosFiles files;
  RandomGenerator random;
  Console console;
  CommandLine commandLine;
  DmaController dma;          // the 8237 with its page registers
  SoundBlaster soundBlaster;  // at port 0x220, on DMA channel 1
  TextLayer screenText;       // what the program drew as text, for the host
};

namespace detail {
extern Pc* installedMachine;
[[noreturn]] void noMachineInstalled();
}  // namespace detail

// The machine the program runs on. There is exactly one at a time; MachineScope installs it.
// Every service asks for it, so the question is answered inline.
inline Pc& machine() {
  if (detail::installedMachine == nullptr) [[unlikely]]
    detail::noMachineInstalled();
  return *detail::installedMachine;
}

class MachineScope {
 public:
  explicit MachineScope(Pc& pc);
  ~MachineScope();
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;

 private:
  Pc* previous_;
};

}  // namespace platform
