// Taking the reader to an address once the program runs, by its own keys from whatever screen it
// is on: the one way every host opens an address after the start (the window's panel, links,
// history and reading list; the page's address bar and its Back and Forward).
#pragma once

#include "catalogue/address.h"
#include "host/core/travel/travel.h"

namespace host {

// Sets `travel` out for `destination` (which must stay valid until the way is typed): from the
// place the program tells once it has read every key typed before, Esc back to the topic menu and
// then the keys --open types from that menu row.
void travelTo(Travel& travel, const catalogue::Destination& destination);

}  // namespace host
