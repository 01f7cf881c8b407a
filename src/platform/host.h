// What the modelled PC needs from the outside world. A host (a window, a headless run, a test)
// implements this; it is reached only at the program's wait points, when the card starts a clip
// and before a file is opened, and it holds no types of any toolkit, so a new host needs no change
// to the PC or program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/reader_place.h"

namespace platform {

class Pc;

enum class WaitPoint {
  keyTest,  // the program asks whether a key waits: take in input, never block
  keyRead,  // the program waits for a key: return once pc.keyboard has one (or a Ctrl-Break)
  delay,    // the program waits `milliseconds`: let that much time pass
};

struct TimeOfDay {
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint8_t hundredths = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // At each wait point the host may present the screen, take in keys and let time pass.
  virtual void wait(Pc& pc, WaitPoint point, std::uint32_t milliseconds) = 0;
  virtual TimeOfDay timeOfDay() = 0;
  // The card started a transfer: these unsigned 8-bit mono samples cut off whatever plays and
  // start at once. `volume` is the mixer's master volume, left in the high nibble, right in the low.
  virtual void playSamples(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond,
                           std::uint8_t volume) = 0;
  // Console text of the program, with its attribute (background high nibble, colour low nibble).
  // A line end comes as "\n".
  virtual void consoleWrite(std::string_view text, std::uint8_t attribute) = 0;
  // The program has ended, by any way out; the host puts back what it changed.
  virtual void programEnded(Pc& pc, int exitCode) = 0;
  // The program is about to open the file `dosName`. A host whose files arrive while the program
  // runs (the browser's page fetches them on demand) returns once that file is in place, or once
  // it knows there is no such file; the others have every file there from the start.
  virtual void fileWanted(std::string_view /*dosName*/) {}
  // A line of the program's own trace for whoever watches a run (a soak test, say); no host has
  // to keep it.
  virtual void debugLine(std::string_view /*line*/) {}
  // Where the reader is (formats/reader_place.h), passed on from the program unread; told before
  // every wait on a screen, whether it moved or not. No host has to follow it.
  virtual void readerAt(const formats::ReaderPlace& /*place*/) {}
  // A person who asked for less motion (the browser's prefers-reduced-motion, or the page's own
  // switch) sees the index's selection in one steady colour: the pulse holds while this is true.
  virtual bool selectionPulseHeld() { return false; }
};

}  // namespace platform
