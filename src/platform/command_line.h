// The DOS command line: one tail of text, split into parameters at every byte up to 0x20.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CommandLine {
 public:
  CommandLine() = default;
  // The program's arguments joined by blanks, as DOS hands the program one command tail.
  explicit CommandLine(const std::vector<std::string>& arguments);

  std::uint16_t count() const { return static_cast<std::uint16_t>(parameters_.size()); }
  // Parameter n, counted from 1; past the last (or 0), an empty text.
  std::string parameter(std::uint16_t n) const;
  const std::string& tail() const { return tail_; }

 private:
  std::string tail_;
  std::vector<std::string> parameters_;
};

}  // namespace platform
