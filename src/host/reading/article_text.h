// An entry as a user copies it: its name, every one of its lines (not only the page shown) and its
// address, in UTF-8, so that the passage can be pasted anywhere and found again.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "platform/host.h"

namespace host {

// The entry's name, a blank line, its lines as the volume holds them (without the blank lines that
// part it from the next entry) and a blank line; lines end in "\n".
std::string articleBody(const catalogue::Entry& entry);
// The body followed by `address` on a line of its own.
std::string articleText(const catalogue::Entry& entry, std::string_view address);

// The entry the reader has in front of it: the one the viewer shows, or nothing on the other
// screens and for a place the catalogue does not know.
const catalogue::Entry* entryInViewer(const catalogue::Catalogue& catalogue, const formats::ReaderPlace& place);

}  // namespace host
