// Where the program's console text goes and how its text screen is seen. When standard output is
// a terminal, text mode 3 is shown on that terminal; otherwise the console text comes out as
// plain lines with no escape codes, for logs and pipes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {
class Pc;
}

namespace host {

class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  // Console text of the program with its attribute (background high nibble, colour low nibble).
  virtual void write(std::string_view text, std::uint8_t attribute) = 0;
  // At a wait point: the text screen and cursor as they now are.
  virtual void show(const platform::Pc& pc) = 0;
  // The program has ended: everything changed on the way is put back. Safe to call again.
  virtual void end() = 0;
};

// Plain text lines on standard output, exactly as the program wrote them.
class PlainConsole final : public ConsoleOutput {
 public:
  void write(std::string_view text, std::uint8_t attribute) override;
  void show(const platform::Pc&) override {}
  void end() override;
};

}  // namespace host
