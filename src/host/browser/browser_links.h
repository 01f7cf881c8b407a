// Addresses in the browser: the page's address opens there (and so does any address the page asks
// for later: a search result, the reading list, Back and Forward, an address typed into the address
// bar, the topic menu's own), and the page's address follows the reader. The browser host calls it
// at every wait point; it takes the reader there by the host core's one way of travel.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "catalogue/catalogue.h"
#include "host/core/travel/travel.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace host {

class BrowserLinks {
 public:
  // Takes the address the page wants opened, if any, and sets out for it; an address that names
  // nothing is said on the page's status line, the page is told it was refused, and the reader
  // stays where it is.
  void takeAddress(platform::Pc& pc);
  // As Travel::onTheWay: true while the reader is on its way. On arrival the page is told where.
  bool onTheWay(platform::Pc& pc, platform::WaitPoint point);
  bool travelling() const { return travel_.travelling(); }
  // Tells the page where the reader is, when that changed (never on the way somewhere).
  void readerAt(const formats::ReaderPlace& place);

 private:
  const catalogue::Catalogue& volumes(platform::Pc& pc);
  // The volume at a menu row, read again when its file was not in the data pack's folder yet.
  const catalogue::Volume* volumeAtRow(std::uint16_t row);

  std::filesystem::path folder_;  // the data pack's, as the program's files see it
  std::optional<catalogue::Catalogue> catalogue_;
  Travel travel_;
  formats::ReaderPlace place_;  // where the program said it was last
  std::optional<formats::ReaderPlace> told_;
};

}  // namespace host
