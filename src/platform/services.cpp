/*
 * Carries out each service on the machine that machine() returns at the time of the call, so
 * nothing is kept here between calls. Memory accesses pass checkAccess before a byte is touched,
 * and the block services share that check through memoryBytes. Key reads, key tests and delays
 * hand control to the host through its wait call. File calls return a status that checkIo can turn
 * into a runError, and both runError and halt leave by throwing ProgramExit.
 */
#include "platform/services.h"

#include <cstdio>

#include "platform/pc.h"
#include "platform/program_exit.h"

namespace platform {

namespace {

constexpr std::uint16_t kHeapOverflow = 203;
constexpr std::uint8_t kBreakExitCode = 255;

// The run must fit wholly in one of the two windows. Its end is summed in 64 bits, because a
// 32-bit sum could wrap to a small number and pass.
bool inFixedMemory(std::uint32_t linear, std::uint32_t count) {
  const auto inside = [&](std::uint32_t base, std::uint32_t size) {
    return linear >= base && static_cast<std::uint64_t>(linear) + count <= base + size;
  };
  // The whole 64 KB window of video memory can be addressed, not just the 64,000 bytes shown.
  return inside(Memory::kVideoBase, 0x10000) || inside(Memory::kTextBase, Memory::kTextBytes);
}

// Asks the heap only when the fixed windows say no. The fault is a MemoryFault, not a ProgramExit,
// so a bad access does not look like an ordinary end.
void checkAccess(Pc& pc, std::uint32_t linear, std::uint32_t count) {
  if (inFixedMemory(linear, count) || pc.heap.holds(linear, count)) [[likely]]
    return;
  char message[96];
  std::snprintf(message, sizeof message, "access to %u bytes at %05X outside every block", count, linear);
  throw MemoryFault(message);
}

// The physical address of base:offset + i, as the CPU forms it (the offset wraps in its segment).
std::uint32_t addressOf(FarPtr base, std::uint16_t offset) { return base.plus(offset).linear(); }

// Checks a run of `count` bytes that does not wrap inside its segment.
void checkRun(Pc& pc, FarPtr at, std::uint32_t count) {
  // An empty run passes wherever it points, since no byte of it is touched.
  if (count == 0) return;
  // Offset 0xFFF0 with 16 bytes gives exactly 0x10000 and passes; a 17th byte would be back at
  // offset 0, which one linear span cannot express.
  if (static_cast<std::uint32_t>(at.offset) + count > 0x10000) {
    throw MemoryFault("a block access that wraps inside its segment");
  }
  checkAccess(pc, at.linear(), count);
}

}  // namespace

void setVideoMode(std::uint8_t mode) {
  Pc& pc = machine();
  pc.vga.setMode(mode);
  // The cursor place and the recorded text belong to the old screen, so both are reset with the
  // mode.
  pc.console.home();
  pc.screenText.clear();
}

void portOut(std::uint16_t port, std::uint8_t value) { machine().ports.out(port, value); }
void portOutBytes(std::uint16_t port, std::span<const std::uint8_t> values) { machine().ports.outBytes(port, values); }
void portOutWord(std::uint16_t port, std::uint16_t value) { machine().ports.outWord(port, value); }
std::uint8_t portIn(std::uint16_t port) { return machine().ports.in(port); }

std::uint8_t readByte(FarPtr base, std::uint16_t offset) {
  Pc& pc = machine();
  // A sum past 0xFFFF wraps here and is no fault in itself, unlike in memoryBytes.
  const std::uint32_t linear = addressOf(base, offset);
  checkAccess(pc, linear, 1);
  return pc.memory.read(linear);
}

void writeByte(FarPtr base, std::uint16_t offset, std::uint8_t value) {
  Pc& pc = machine();
  const std::uint32_t linear = addressOf(base, offset);
  checkAccess(pc, linear, 1);
  pc.memory.write(linear, value);
}

void copyBytes(FarPtr from, FarPtr to, std::uint16_t count) {
  // Both runs are checked before the first byte moves, so a fault leaves the target as it was. The
  // target must not start inside the source, as std::copy requires.
  const auto source = memoryBytes(from, count);
  const auto target = memoryBytes(to, count);
  std::copy(source.begin(), source.end(), target.begin());
}

std::span<std::uint8_t> memoryBytes(FarPtr at, std::uint32_t count) {
  Pc& pc = machine();
  checkRun(pc, at, count);
  return pc.memory.bytes(at.linear(), count);
}

FarPtr getMem(std::uint16_t bytes) {
  auto block = machine().heap.take(bytes);
  // runError never returns, so the dereference below always has a block.
  if (!block) runError(kHeapOverflow);
  return *block;
}

void freeMem(FarPtr block, std::uint16_t bytes) { machine().heap.release(block, bytes); }

std::int32_t maxAvail() { return machine().heap.largestFree(); }

std::optional<FarPtr> getDmaMem(std::uint16_t bytes) {
  // The 8237 counts only 16 address bits and the page register does not follow a carry, so a
  // transfer must stay in one page.
  constexpr std::uint32_t kDmaPage = 0x10000;
  return machine().heap.takeHighestWithinPage(bytes, kDmaPage);
}

std::uint8_t readKey() {
  Pc& pc = machine();
  while (!pc.keyboard.keyWaiting()) pc.host.wait(pc, WaitPoint::keyRead, 0);
  // A break is taken before any byte, so it ends the program even with keys still unread.
  if (pc.keyboard.takeBreak()) {
    pc.console.writeLine("^C");
    halt(kBreakExitCode);
  }
  return *pc.keyboard.readByte();
}

bool keyPressed() {
  Pc& pc = machine();
  // The host gets a turn before the test, so a loop polling for a key does not shut it out.
  pc.host.wait(pc, WaitPoint::keyTest, 0);
  return pc.keyboard.keyWaiting();
}

void delay(std::uint16_t milliseconds) {
  Pc& pc = machine();
  pc.host.wait(pc, WaitPoint::delay, milliseconds);
}

void randomize() {
  const TimeOfDay now = machine().host.timeOfDay();
  // The DOS time packed as the run time packs it: seconds and hundredths low, hours and minutes high.
  const std::uint32_t seed = (static_cast<std::uint32_t>(now.hour) << 24) |
                             (static_cast<std::uint32_t>(now.minute) << 16) |
                             (static_cast<std::uint32_t>(now.second) << 8) | now.hundredths;
  // 12:34:56.78 gives 0x0C22384E; the same time to the hundredth repeats the same sequence.
  machine().random.seed(seed);
}

std::uint16_t random(std::uint16_t n) { return machine().random.below(n); }

void textColor(std::uint8_t colour) { machine().console.textColor(colour); }
void textBackground(std::uint8_t colour) { machine().console.textBackground(colour); }
void write(std::string_view text) { machine().console.write(text); }
void writeLine(std::string_view text) { machine().console.writeLine(text); }

std::uint16_t paramCount() { return machine().commandLine.count(); }
std::string paramStr(std::uint16_t n) { return machine().commandLine.parameter(n); }

std::uint16_t openFile(DosFile& file, std::string_view name) {
  Pc& pc = machine();
  // The host hears the name before the open, so it learns of it even when the open fails.
  pc.host.fileWanted(name);
  return pc.files.open(name, file.handle);
}

std::uint16_t fileSize(DosFile& file, std::int32_t& bytes) { return machine().files.size(file.handle, bytes); }

std::uint16_t seekFile(DosFile& file, std::int32_t offset) { return machine().files.seek(file.handle, offset); }

std::uint16_t readFile(DosFile& file, FarPtr into, std::uint16_t count, std::uint16_t& countRead) {
  countRead = 0;
  // The whole target is checked before the file is read, so a fault comes before any reading.
  const auto target = memoryBytes(into, count);
  return machine().files.read(file.handle, target, countRead);
}

std::uint16_t readExact(DosFile& file, FarPtr into, std::uint16_t count) {
  std::uint16_t countRead = 0;
  const std::uint16_t status = readFile(file, into, count, countRead);
  if (status != 0) return status;
  // If 512 bytes are asked for and 200 come with status 0, the answer is kDiskReadError.
  return countRead == count ? dos_status::kOk : dos_status::kDiskReadError;
}

std::uint16_t closeFile(DosFile& file) {
  const std::uint16_t status = machine().files.close(file.handle);
  // The handle is dropped even when the close reports an error, so the variable never keeps a
  // stale one.
  file.handle = -1;
  return status;
}

void debugTrace(std::string_view line) { machine().host.debugLine(line); }

TextLayer& screenText() { return machine().screenText; }
void reportReaderPlace(const formats::ReaderPlace& place) { machine().host.readerAt(place); }
bool selectionPulseHeld() { return machine().host.selectionPulseHeld(); }

void halt(std::uint8_t code) { throw ProgramExit{code}; }

// The code is padded to three digits, so 3 prints as 003. The exit code keeps all 16 bits, where
// halt takes only 8.
void runError(std::uint16_t code) {
  char report[64];
  // The place is the model's: there is no code segment to name, so it is always 0000:0000.
  std::snprintf(report, sizeof report, "Runtime error %03u at 0000:0000.", code);
  writeLine(report);
  throw ProgramExit{code};
}

void checkIo(std::uint16_t status) {
  if (status != 0) runError(status);
}

}  // namespace platform
