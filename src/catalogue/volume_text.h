// A volume's bytes divided as the program divides them, before any entry is made of them: the line
// table, and for every entry line its line, kind and occurrence. The catalogue makes its entries from
// it; a search of one query reads the words straight from it and makes entries only of what it finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "formats/line_table.h"

namespace catalogue {

inline constexpr std::size_t kIndexNameBytes = 75;  // an index row shows this much of the entry line (Entry::name)

struct VolumeText {
  std::span<const std::uint8_t> bytes;
  vxlorva::LineTable ltab{};
  std::uint16_t maxln = 0;
  std::uint16_t subjects = 0;              // the number of the closing entry line
  std::vector<std::uint16_t> entryLines;   // each entry line's line, by entry number
  std::vector<EntryKind> kinds;            // by entry number
  std::vector<std::uint16_t> occurrences;  // by entry number (Entry::occurrence)

  std::size_t entries() const { return entryLines.size(); }
  // The text of line `line` from its byte `skip` on: up to its first CR or its line feed.
  std::string_view text(std::uint16_t line, std::size_t skip = 0) const;
  // An entry's whole name (Entry::wholeName) and its body lines, [first, end).
  std::string_view wholeName(std::uint16_t number) const { return text(entryLines[number], 1); }
  std::uint16_t firstBodyLine(std::uint16_t number) const { return static_cast<std::uint16_t>(entryLines[number] + 1); }
  std::uint16_t bodyEnd(std::uint16_t number) const {
    return number + 1u < entries() ? entryLines[number + 1u] : maxln;
  }
};

// Divides `bytes` into `text`; false, with `volume.error` and `volume.why` set as the program
// refuses them (too large, too many lines, too few entries), when the program would not open them.
// `text` keeps a view of `bytes`.
bool divideVolume(std::span<const std::uint8_t> bytes, Volume& volume, VolumeText& text);

// Entry `number` as the catalogue holds it, but for what the index's keys make of it (selectable,
// openable and the way there), which needs every entry: selectableEntries, and the catalogue's walk.
Entry entryOf(const VolumeText& text, std::string_view volumeName, std::uint16_t number);

// Which entries the index's keys select, by entry number: those its keys reach from the selection it
// opens with (Entry::selectable).
std::vector<char> selectableEntries(const VolumeText& text);

// The whole of a volume's file read for one pass over its words, without the catalogue's entries:
// the volume as the catalogue has it but with no entries (with its error and reason when it cannot
// be read), its bytes, their division and which entries the index selects.
struct VolumeBytes {
  VolumeBytes() = default;
  VolumeBytes(const VolumeBytes&) = delete;  // `text` views this one's bytes
  VolumeBytes& operator=(const VolumeBytes&) = delete;

  Volume volume;
  std::vector<std::uint8_t> bytes;
  VolumeText text;  // views `bytes`
  std::vector<char> selectable;

  bool openable(std::uint16_t number) const {
    return selectable[number] != 0 && text.kinds[number] != EntryKind::heading;
  }
  // The entry as the catalogue would hold it, its way from the index's opening selection left out.
  Entry entry(std::uint16_t number) const;
};

}  // namespace catalogue
