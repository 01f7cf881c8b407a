// Addresses of the volumes and their entries: "vx4lorva" for a volume's index, "vx4lorva/Name" for
// an entry, "vx4lorva/Name~2" for the second entry of that name in the volume, the name in UTF-8
// with percent escapes (as a page's address holds it). Parsing is a pure function over bytes;
// finding the entry is the catalogue's.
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
};

struct ParsedAddress {
  std::optional<AddressParts> parts;
  std::string error;  // empty when parts is set
};

// Splits an address into its volume, name and occurrence. Refused: an empty address or volume, one
// past the longest an address can be (input_limits.h), a '%' not followed by two hexadecimal digits,
// and a '~' that is not "~N" at the end with N a number from 2 to 65535 written without leading
// zeros. Nothing after the slash is the empty name, which an entry line with nothing after its
// marker has ("vx4lorva/", "vx4lorva/~2").
ParsedAddress parseAddress(std::string_view address);

// Decodes percent escapes; nothing when an escape is malformed.
std::optional<std::string> percentDecoded(std::string_view text);

// The address of an entry (as the catalogue gives it, from its whole name) and of a volume's index.
std::string entryAddress(std::string_view volume, std::string_view cp437Name, std::uint16_t occurrence);
inline std::string volumeAddress(const Volume& volume) { return volume.name; }

struct Destination {
  const Volume* volume = nullptr;
  const Entry* entry = nullptr;  // nothing for the volume's index
  std::string error;             // the address names nothing that can be shown: one line saying why
  std::string note;              // the entry asked for cannot be opened and this one is shown instead
  bool found() const { return volume != nullptr; }
};

// Where an address leads in the catalogue. An unknown volume or entry names the closest few names;
// an entry the index cannot open (a heading, one its keys never select, the closing line) leads to
// the nearest one after it that it can, or else the nearest before, with a note saying so.
Destination findAddress(const Catalogue& catalogue, std::string_view address);

// The names closest to `wanted` among `names` (case ignored), at most `count`, best first.
std::vector<std::string> closestNames(std::string_view wanted, const std::vector<std::string>& names,
                                      std::size_t count = 3);

// The keys that take the reader from the topic menu, with `fromRow` selected, to the destination:
// the menu row, Enter, and for an entry the index's keys to it and Enter.
std::vector<PathKey> keyPath(const Destination& destination, std::uint16_t fromRow = 1);
// The keys as a key script: their names separated by spaces.
std::string keyScript(const std::vector<PathKey>& keys);

}  // namespace catalogue
