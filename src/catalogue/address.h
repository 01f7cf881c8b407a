// Addresses of the volumes and their entries: "vx4lorva" for a volume's index, "vx4lorva/Name" for
// an entry, "vx4lorva/Name~2" for the second entry of that name in the volume, and "@N" after
// either for its body line N (counted from 1): "vx1lorva/The%20Ninety-Seven%20Days@65" opens that
// entry with line 65 in view. The name is in UTF-8 with percent escapes (as a page's address holds
// it; a '@' of a name is written %40). Parsing is a pure function over bytes; finding the entry is
// the catalogue's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

namespace catalogue {

struct AddressParts {
  std::string volume;               // as written, escapes decoded
  std::optional<std::string> name;  // UTF-8 bytes, escapes decoded; nothing for the volume alone
  std::uint16_t occurrence = 1;     // from "~N", N from 2
  std::uint16_t line = 0;           // from "@N", N from 1; 0 for none
};

struct ParsedAddress {
  std::optional<AddressParts> parts;
  std::string error;  // empty when parts is set
};

// Splits an address into its volume, name, occurrence and line. Refused: an empty address or
// volume, one past the longest an address can be (input_limits.h), a '%' not followed by two
// hexadecimal digits, and a '~' that is not "~N" at the end (or before the line) with N a number
// from 2 to 65535 written without leading zeros. A '@' is the line's only when a number from 1 to
// 65535 without leading zeros follows it to the end; any other '@' is the name's. Nothing after
// the slash is the empty name, which an entry line with nothing after its marker has
// ("vx4lorva/", "vx4lorva/~2", "vx4lorva/@3").
ParsedAddress parseAddress(std::string_view address);

// Decodes percent escapes; nothing when an escape is malformed.
std::optional<std::string> percentDecoded(std::string_view text);

// The address of an entry (as the catalogue gives it, from its whole name) and of a volume's index.
std::string entryAddress(std::string_view volume, std::string_view cp437Name, std::uint16_t occurrence);
// The same from a name in UTF-8: an address names one UTF-8 name and occurrence, and no other.
std::string utf8EntryAddress(std::string_view volume, std::string_view utf8Name, std::uint16_t occurrence);
inline std::string volumeAddress(const Volume& volume) { return volume.name; }
// The address that opens an entry with its body line `line` (from 1) in view; the entry's own for 0.
std::string lineAddress(const Entry& entry, std::uint16_t line);

struct Destination {
  const Volume* volume = nullptr;
  const Entry* entry = nullptr;  // nothing for the volume's index
  std::string error;             // the address names nothing that can be shown: one line saying why
  std::string note;              // the entry asked for cannot be opened and this one is shown instead
  std::uint16_t line = 0;        // the body line to bring into view (from 1), 0 for none
  bool found() const { return volume != nullptr; }
};

// Where an address leads in the catalogue. An unknown volume or entry names the closest few names,
// but a name that differs only in case from one entry's, and one only, opens that entry with a
// note saying so; an entry the index cannot open (a heading, one its keys never select, the
// closing line) leads to the nearest one after it that it can, or else the nearest before, with a
// note saying so. A line past the entry's last is refused.
Destination findAddress(const Catalogue& catalogue, std::string_view address);

// The names closest to `wanted` among `names` (case ignored), at most `count`, best first.
std::vector<std::string> closestNames(std::string_view wanted, const std::vector<std::string>& names,
                                      std::size_t count = 3);

// The keys that take the reader from the topic menu, with `fromRow` selected, to the destination:
// the menu row, Enter, for an entry the index's keys to it and Enter, and for a line the viewer's
// keys that bring it into view. The keys walk as a reader walks (forward_walk.h).
std::vector<PathKey> keyPath(const Destination& destination, std::uint16_t fromRow = 1);
// The keys as a key script: their names separated by spaces.
std::string keyScript(const std::vector<PathKey>& keys);

// The viewer's keys that bring body line `line` (from 1) of an entry of `lines` body lines into the
// first page's view; none when it is on the first page (or past the last line).
std::vector<PathKey> pageKeysTo(std::uint16_t line, std::size_t lines);

}  // namespace catalogue
