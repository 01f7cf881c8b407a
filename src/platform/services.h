// The services the program takes from its PC, its BIOS and DOS: the only door from the program
// layer to the machine. Each acts on the installed machine (platform::machine()).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/far_ptr.h"
#include "platform/host.h"
#include "platform/text_layer.h"
#include "platform/text_rules.h"

namespace platform {

// A read or write that lies neither in a held heap block nor in video or text memory. The real
// machine would have touched whatever was there; the model refuses, so tests and fuzzing see it.
class MemoryFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// --- video BIOS ---------------------------------------------------------------------------------
void setVideoMode(std::uint8_t mode);  // 3: 80 x 25 colour text; 0x13: 320 x 200, 256 colours

// --- I/O ports ----------------------------------------------------------------------------------
void portOut(std::uint16_t port, std::uint8_t value);
// The bytes written to `port` one after another, as many portOut calls would (a string output).
void portOutBytes(std::uint16_t port, std::span<const std::uint8_t> values);
void portOutWord(std::uint16_t port, std::uint16_t value);
std::uint8_t portIn(std::uint16_t port);

// --- memory -------------------------------------------------------------------------------------
std::uint8_t readByte(FarPtr base, std::uint16_t offset);
void writeByte(FarPtr base, std::uint16_t offset, std::uint8_t value);
// `count` bytes from one place to another, both checked as above.
void copyBytes(FarPtr from, FarPtr to, std::uint16_t count);
// The `count` bytes from `at` on (up to the 64 KB of one segment), checked once as a whole as
// readByte checks one byte: the run must not wrap inside its segment and must lie in one held
// heap block or in video or text memory. Loops that touch many bytes take their span once and
// index it; the span stays good while the block is held.
std::span<std::uint8_t> memoryBytes(FarPtr at, std::uint32_t count);
// A block from the heap; when the heap cannot give it, the run-time error report with code 203.
FarPtr getMem(std::uint16_t bytes);
void freeMem(FarPtr block, std::uint16_t bytes);
std::int32_t maxAvail();  // the largest free block, in bytes
// A block for a DMA transfer: from the top of the heap, inside one 64 KB physical page; nothing
// when the heap has no such block.
std::optional<FarPtr> getDmaMem(std::uint16_t bytes);

// --- keyboard BIOS, delay, clock, random --------------------------------------------------------
// Waits for a key: its character code, or 0 and at the next call its scan code. A Ctrl-Break
// writes "^C" and a line end, and ends the program with exit code 255.
std::uint8_t readKey();
bool keyPressed();  // a key waits; takes nothing away
void delay(std::uint16_t milliseconds);
void randomize();                       // seeds the generator from the time of day
std::uint16_t random(std::uint16_t n);  // 0 to n - 1

// --- console ------------------------------------------------------------------------------------
void textColor(std::uint8_t colour);
void textBackground(std::uint8_t colour);
void write(std::string_view text);
void writeLine(std::string_view text);

// --- command line -------------------------------------------------------------------------------
std::uint16_t paramCount();
std::string paramStr(std::uint16_t n);  // past the last, an empty text

// --- files --------------------------------------------------------------------------------------
// A file variable. Each call answers with a DOS status, 0 for success.
struct DosFile {
  int handle = -1;
};
std::uint16_t openFile(DosFile& file, std::string_view name);
std::uint16_t fileSize(DosFile& file, std::int32_t& bytes);
std::uint16_t seekFile(DosFile& file, std::int32_t offset);
// Up to `count` bytes into memory at `into`; `countRead` tells how many came. A short read is no
// error here; readExact makes it one (error 100).
std::uint16_t readFile(DosFile& file, FarPtr into, std::uint16_t count, std::uint16_t& countRead);
std::uint16_t readExact(DosFile& file, FarPtr into, std::uint16_t count);
std::uint16_t closeFile(DosFile& file);

// --- trace ------------------------------------------------------------------------------------
// A line for the host's debug log, when it keeps one; the program's behaviour never depends on it.
void debugTrace(std::string_view line);
// Where the reader is (formats/reader_place.h), passed to the host unread; the program's behaviour
// never depends on it.
void reportReaderPlace(const formats::ReaderPlace& place);
// Whether the host asks for the selection's colour pulse to hold (host.h).
bool selectionPulseHeld();

// --- the screen's text -------------------------------------------------------------------------
// Where the program's text output tells what it draws, for the host (see text_layer.h); nothing
// the program does depends on it.
TextLayer& screenText();

// --- exit ---------------------------------------------------------------------------------------
[[noreturn]] void halt(std::uint8_t code);
// "Runtime error NNN at XXXX:YYYY." and a line end on standard output; exit code = the code.
[[noreturn]] void runError(std::uint16_t code);
// runError(status) unless status is 0.
void checkIo(std::uint16_t status);

}  // namespace platform
