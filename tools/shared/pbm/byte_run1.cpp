#include "shared/pbm/pbm_writer.h"

namespace pbm {
namespace {

constexpr std::size_t kLongestGroup = 128;

std::size_t repeatLength(std::span<const std::uint8_t> row, std::size_t from) {
  std::size_t length = 1;
  while (from + length < row.size() && length < kLongestGroup && row[from + length] == row[from]) ++length;
  return length;
}

}  // namespace

std::vector<std::uint8_t> encodeByteRun1(std::span<const std::uint8_t> row) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> literal;
  const auto flushLiteral = [&] {
    if (literal.empty()) return;
    out.push_back(static_cast<std::uint8_t>(literal.size() - 1));
    out.insert(out.end(), literal.begin(), literal.end());
    literal.clear();
  };

  std::size_t at = 0;
  while (at < row.size()) {
    const std::size_t repeat = repeatLength(row, at);
    // A pair costs as much as a repeat run as inside a literal group, so it only becomes a run
    // when no literal group is open; three or more always pay as a run.
    if (repeat >= 3 || (repeat == 2 && literal.empty())) {
      flushLiteral();
      out.push_back(static_cast<std::uint8_t>(257 - repeat));
      out.push_back(row[at]);
      at += repeat;
      continue;
    }
    literal.push_back(row[at]);
    ++at;
    if (literal.size() == kLongestGroup) flushLiteral();
  }
  flushLiteral();
  return out;
}

}  // namespace pbm
