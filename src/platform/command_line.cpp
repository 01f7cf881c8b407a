/*
 * Joins the arguments into one tail and splits it again, so an argument with a blank inside
 * becomes two parameters.
 */
#include "platform/command_line.h"

namespace platform {

namespace {
// Without the cast, bytes from 0x80 would be negative where char is signed and would count as
// separators.
bool separates(char c) { return static_cast<unsigned char>(c) <= 0x20; }
}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (!tail_.empty()) tail_ += ' ';
    tail_ += argument;
  }
  // DOS keeps at most 127 bytes of command tail.
  if (tail_.size() > 126) tail_.resize(126);
  std::size_t i = 0;
  while (i < tail_.size()) {
    while (i < tail_.size() && separates(tail_[i])) ++i;
    const std::size_t start = i;
    while (i < tail_.size() && !separates(tail_[i])) ++i;
    if (i > start) parameters_.push_back(tail_.substr(start, i - start));
  }
}

std::string CommandLine::parameter(std::uint16_t n) const {
  if (n == 0 || n > parameters_.size()) return {};
  return parameters_[n - 1];
}

}  // namespace platform
