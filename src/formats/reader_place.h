// Where the reader is: which of its screens, and on it which row, entry or lines. The program says
// it just before it waits on one of its screens; the modelled PC passes it to the host unread, so
// that a host can show an address that follows the reader, or tell a screen reader what changed.
#pragma once

#include <cstdint>

namespace formats {

struct ReaderPlace {
  enum class Screen { menu, index, viewer };
  Screen screen = Screen::menu;
  std::uint16_t menuRow = 0;   // the selected menu row; in a volume, the row that opened it (1 to 8)
  std::uint16_t entry = 0;     // index: the selected entry; viewer: the entry shown; entry lines of
                               // every kind counted from 0
  std::int32_t firstLine = 0;  // viewer: the page shows the entry's body lines firstLine to
  std::int32_t lastLine = 0;   // lastLine, counted from 1 (lastLine may lie past the last one)

  friend bool operator==(const ReaderPlace&, const ReaderPlace&) = default;
};

}  // namespace formats
