// Text mode 3 on the terminal the program was started from: the 80 x 25 cells with their colours
// on the terminal's alternate screen, the cursor shown or hidden as the CRT controller says, and
// the console's messages (a fatal error report in red, say) left on the normal screen at the end,
// where they stay after the program has gone. The terminal is put back as it was on every way
// out; a crash puts it back too.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/core/console/console_output.h"
#include "platform/memory.h"

namespace host {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
  bool operator==(const TerminalSize&) const = default;
};

// The size of the terminal on standard output (80 x 25 when it cannot be told).
TerminalSize standardOutputSize();

// The escape sequence that colours text in a text-mode attribute.
std::string attributeColours(std::uint8_t attribute);

class TerminalScreen final : public ConsoleOutput {
 public:
  // `out` is the terminal. When it is standard output, a crash also puts the terminal back.
  TerminalScreen(std::ostream& out, std::function<TerminalSize()> size, bool isStandardOutput = false);
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void write(std::string_view text, std::uint8_t attribute) override;
  void show(const platform::Pc& pc) override;
  void end() override;

 private:
  using Cells = std::array<std::uint8_t, platform::Memory::kTextBytes>;

  void enter();
  void paint(const Cells& cells, TerminalSize size);
  void writeColoured(std::string_view text, std::uint8_t attribute);

  std::ostream& out_;
  std::function<TerminalSize()> size_;
  bool isStandardOutput_;
  bool onAlternateScreen_ = false;
  bool cursorHidden_ = false;
  bool ended_ = false;
  Cells shownCells_{};
  TerminalSize shownSize_{};
  // Messages written while the alternate screen is up, for the normal screen at the end.
  std::vector<std::pair<std::string, std::uint8_t>> kept_;
};

}  // namespace host
