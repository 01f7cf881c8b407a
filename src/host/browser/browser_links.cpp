#include "host/browser/browser_links.h"

#include <algorithm>
#include <vector>

#include "catalogue/commands.h"
#include "formats/menu_rows.h"
#include "host/browser/browser_page.h"
#include "host/browser/links_page.h"
#include "host/core/travel/travel_to.h"

namespace host {

namespace {

using Screen = formats::ReaderPlace::Screen;

int levelOf(Screen screen) { return screen == Screen::menu ? 0 : screen == Screen::index ? 1 : 2; }

}  // namespace

// The page fetches the data pack a file at a time: the volumes are fetched here first.
const catalogue::Catalogue& BrowserLinks::volumes(platform::Pc& pc) {
  if (!catalogue_ || !std::all_of(catalogue_->volumes().begin(), catalogue_->volumes().end(),
                                  [](const catalogue::Volume& v) { return v.readable(); })) {
    for (std::uint16_t row = 1; row <= formats::kVolumeRows; ++row)
      page::fetchFile(std::string(formats::volumeFiles[row]));
    catalogue_ = catalogue::Catalogue::read(pc.files.currentDirectory());
  }
  return *catalogue_;
}

const catalogue::Volume* BrowserLinks::volumeAtRow(std::uint16_t row) {
  if (folder_.empty()) return nullptr;
  const catalogue::Volume* volume = catalogue_ ? catalogue_->volumeAtRow(row) : nullptr;
  if (volume == nullptr || !volume->readable()) {
    catalogue_ = catalogue::Catalogue::read(folder_);
    volume = catalogue_->volumeAtRow(row);
  }
  return volume;
}

void BrowserLinks::takeAddress(platform::Pc& pc) {
  folder_ = pc.files.currentDirectory();
  if (travel_.travelling()) return;  // a later address waits on the page until this way ends
  const std::string address = links_page::takeAddress();
  if (address.empty()) return;
  told_.reset();  // on arrival the page is told where the way has led, even if it is where it was
  if (address == links_page::kMenuAddress) {
    travel_.startFrom(keysBackToMenu);
    return;
  }
  // Once every volume is in, the catalogue is read no more: the destination's entries stay valid
  // until the way is typed.
  const catalogue::Destination destination = catalogue::findAddress(volumes(pc), address);
  if (!destination.found()) {
    links_page::say(destination.error);
    links_page::refused();
    return;
  }
  if (!destination.note.empty()) links_page::say(destination.note);
  travelTo(travel_, destination);
}

bool BrowserLinks::onTheWay(platform::Pc& pc, platform::WaitPoint point) {
  const bool wasTravelling = travel_.travelling();
  if (travel_.onTheWay(pc, point)) return true;
  // The place told just before this wait is where the way has led.
  if (wasTravelling) readerAt(place_);
  return false;
}

void BrowserLinks::readerAt(const formats::ReaderPlace& place) {
  place_ = place;
  travel_.readerAt(place);
  if (travel_.travelling() || told_ == place) return;
  const int level = levelOf(place.screen);
  const bool sameLevelAndEntry = told_ && levelOf(told_->screen) == level && told_->menuRow == place.menuRow &&
                                 (level != 2 || told_->entry == place.entry);
  told_ = place;
  if (sameLevelAndEntry) return;  // a move within the index or a page of the viewer: the address stays
  std::string address;
  std::string volumeAddress;
  std::string title;
  if (level > 0) {
    if (const catalogue::Volume* volume = volumeAtRow(place.menuRow)) {
      volumeAddress = volume->name;
      address = volumeAddress;
      title = catalogue::utf8Of(volume->title);
      if (level == 2 && place.entry < volume->entries.size()) {
        address = volume->entries[place.entry].address;
        title = catalogue::utf8Of(volume->entries[place.entry].name);
      }
    }
  }
  links_page::readerAt(level, address, volumeAddress, title);
}

}  // namespace host
