// Console text: written at the text cursor in the current colours into text memory (so it stands
// on the text screen), and handed to the host.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host.h"
#include "platform/memory.h"

namespace platform {

class Console {
 public:
  Console(Memory& memory, Host& host) : memory_(memory), host_(host) {}

  void textColor(std::uint8_t colour) { attribute_ = static_cast<std::uint8_t>((attribute_ & 0xF0) | (colour & 0x0F)); }
  void textBackground(std::uint8_t colour) {
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x0F) | ((colour & 0x07) << 4));
  }
  std::uint8_t attribute() const { return attribute_; }

  void write(std::string_view text);
  void writeLine(std::string_view text);
  // The mode set puts the cursor home.
  void home() {
    column_ = 0;
    row_ = 0;
  }

 private:
  void put(char c);
  void newLine();

  Memory& memory_;
  Host& host_;
  std::uint8_t attribute_ = 0x07;
  int column_ = 0;
  int row_ = 0;
};

}  // namespace platform
