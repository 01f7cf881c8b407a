// Cross-references between the entries: "See Lightspeech", "See also: Ninefold Patience; The
// Lantern debate", "see What remains unknown, in the Last Citadel, Part 2 volume", "See the two
// Starlance volumes", and index entries such as "Noor Hadley: see First Contact" or "Tides of
// Silence: see next volume". One rule finds them for every host and tool:
// - a reference starts at the word "see" (or "See also", with or without a colon) where it begins
//   a name, a paragraph or a clause: after nothing, or after . ; : , ( ! ? or a quote. "asked to
//   see Speaker Quist" is a verb, not a reference;
// - it names the longest entry name or volume phrase that follows, its words matched without
//   regard to case or to how the words are spread over lines (a reference may break over two);
// - an entry's name leads to that entry: one of the same volume first, else of another volume,
//   the one of a volume named after it (", in the History volume"); a volume phrase ("the
//   History volume", "Tides of Silence", "Starlance 1", "the Last Citadel volumes", "next
//   volume") leads to the volume's index, or, for the first of a series, to its first volume;
// - an index entry "Name: see VOLUME" leads to the entry Name in that volume when it has one;
// - after a reference, "; " or ", and " or " and " may name another one;
// - a name two entries fit equally (two volumes other than this one, or twice in one) leads
//   nowhere, and neither does "see" followed by words that name nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/text_span.h"

namespace catalogue {

enum class ReferenceFit {
  one,      // it opens `address`
  none,     // its words name no entry and no volume
  several,  // entries in two places fit it equally: `candidates`
};

struct Reference {
  std::vector<TextSpan> spans;  // its words, in order: one span a line, two when it breaks over lines
  std::string words;            // the words as written, in UTF-8, a line break as one space
  ReferenceFit fit = ReferenceFit::none;
  const Volume* volume = nullptr;       // what it opens (with fit one): the volume,
  const Entry* entry = nullptr;         // and the entry, or nothing for the volume's index
  std::string address;                  // the address it opens; empty unless fit is one
  std::vector<std::string> candidates;  // the addresses that fit equally (fit several)
};

// Every reference of one entry of a volume of `catalogue`, in the order they are written.
std::vector<Reference> findReferences(const Catalogue& catalogue, const Volume& volume, const Entry& entry);

// Every entry's references, found once for a catalogue (which must outlive the table).
class LinkTable {
 public:
  explicit LinkTable(const Catalogue& catalogue);
  // The entry's references (none for an entry not of the catalogue).
  const std::vector<Reference>& of(const Entry& entry) const;

 private:
  std::vector<std::pair<const Entry*, std::vector<Reference>>> references_;  // in the catalogue's order
};

// "LINE\tWORDS\tADDRESS" for a reference that opens something; for one that does not, the third
// field says why: "names nothing" or "fits equally: ADDRESS, ADDRESS".
std::string linkLine(const Reference& reference);

}  // namespace catalogue
