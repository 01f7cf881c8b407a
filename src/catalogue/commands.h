// The reader's commands over the catalogue: --find and --print write to a stream and give the exit
// code; --open becomes the keys the host types before any other.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "catalogue/address.h"
#include "catalogue/catalogue.h"
#include "catalogue/links.h"
#include "catalogue/search.h"
#include "platform/keyboard.h"

namespace catalogue {

inline constexpr int kFound = 0;
inline constexpr int kNothingFound = 1;
inline constexpr int kUsageError = 2;
inline constexpr int kSearchIncomplete = 3;  // a volume could not be read, so it was not searched

// One line for each entry (and section) that holds all the words (findLine), best first: exit 0;
// none: a line on `err` and 1; a query without a word: 2. A word the volumes hold in no form is
// said on `err` with the words offered in its place ("did you mean"), whose hits are listed last.
// Without `hidden` no hidden entry is listed. A volume that cannot be read is named on `err`, one
// line each with the reason, the others are searched as ever, and the exit code is then 3 whatever
// was found: a search that could not look everywhere never passes for one that found all there is.
int findCommand(const Catalogue& catalogue, std::string_view words, std::ostream& out, std::ostream& err,
                bool hidden = true);

// One line for each cross-reference of the entry (linkLine), or for a volume's address of each
// entry of the volume, the line's address first: exit 0 (also when there is none); a bad address:
// one line on `err` and 2.
int linksCommand(const Catalogue& catalogue, std::string_view address, std::ostream& out, std::ostream& err);

// The entry's name on the first line, then each of its lines as the file holds them, in UTF-8;
// for a volume's address its title and then the names of its index. A bad address: one line on
// `err` and 2.
int printCommand(const Catalogue& catalogue, std::string_view address, std::ostream& out, std::ostream& err);

// The key strokes that take the program from its topic menu to the address, or nothing with one
// line on `err` (the exit code is then kUsageError). An entry that cannot be opened gives the keys
// to the one shown instead and a line on `err` saying so.
std::optional<std::vector<platform::KeyStroke>> openingKeys(const Catalogue& catalogue, std::string_view address,
                                                            std::ostream& err);

// The key strokes of path keys, from the key table.
std::vector<platform::KeyStroke> keyStrokes(const std::vector<PathKey>& keys);

}  // namespace catalogue
