// The page's side of addresses and search (web/links.js), reached only through these calls: the
// address the page wants opened, where the reader is for the page's address bar, and a line for
// the status line. Outside a browser they do nothing and the page wants no address.
#pragma once

#include <string>
#include <string_view>

namespace host::links_page {

// The address the page wants opened (at the start, its own address's; later, a search result or
// a new address typed or chosen by Back and Forward); empty when it wants none.
std::string takeAddress();
// Where the reader is: `level` 0 on the menu, 1 in a volume's index, 2 in the viewer; `address` is
// what the address bar shows (empty on the menu), `volume` the volume's own address, `title` the
// entry's name in the viewer or the volume's title in its index (UTF-8; empty on the menu).
void readerAt(int level, const std::string& address, const std::string& volume, const std::string& title);
// One line for the page's status line (an address that names nothing, an entry shown instead).
void say(const std::string& text);
// The address the page asked for names nothing: the reader stays where it is.
void refused();

// The address the page asks for to go back to the topic menu (its own address has none).
inline constexpr std::string_view kMenuAddress = "/";

}  // namespace host::links_page
