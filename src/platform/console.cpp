/*
 * Keeps a cursor over text memory: each character becomes a cell there, and the whole text then
 * goes to the host in the same colours. Control characters get no special treatment; a row ends
 * only when it is full or through writeLine.
 */
#include "platform/console.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {
constexpr int kColumns = 80;
constexpr int kRows = 25;
}  // namespace

void Console::write(std::string_view text) {
  for (char c : text) put(c);
  host_.consoleWrite(text, attribute_);
}

void Console::writeLine(std::string_view text) {
  for (char c : text) put(c);
  newLine();
  std::string line(text);
  line += '\n';
  host_.consoleWrite(line, attribute_);
}

void Console::put(char c) {
  auto cells = memory_.bytes(Memory::kTextBase, Memory::kTextBytes);
  const std::size_t at = static_cast<std::size_t>(row_ * kColumns + column_) * 2;
  cells[at] = static_cast<std::uint8_t>(c);
  cells[at + 1] = attribute_;
  // A full row moves the cursor on at once, so writeLine with 80 characters from column 0 also
  // leaves an empty row.
  if (++column_ == kColumns) newLine();
}

void Console::newLine() {
  column_ = 0;
  if (++row_ < kRows) return;
  row_ = kRows - 1;
  auto cells = memory_.bytes(Memory::kTextBase, Memory::kTextBytes);
  std::copy(cells.begin() + std::ptrdiff_t{kColumns} * 2, cells.end(), cells.begin());
  for (int i = 0; i < kColumns; ++i) {
    cells[(kRows - 1) * kColumns * 2 + i * 2] = ' ';
    cells[(kRows - 1) * kColumns * 2 + i * 2 + 1] = attribute_;
  }
}

}  // namespace platform
