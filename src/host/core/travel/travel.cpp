/*
 * Feeds the program queued keys one at a time, each when its keyboard is empty. A way given as a
 * function becomes keys once the earlier ones are read; the first wait that finds the queue empty
 * ends the journey and raises the flag takeArrival clears.
 */
#include "host/core/travel/travel.h"

#include "formats/key_table.h"

namespace host {

void Travel::start(const std::vector<platform::KeyStroke>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  if (!keys_.empty()) travelling_ = true;
}

void Travel::startFrom(Way way) {
  keys_.clear();
  way_ = std::move(way);
  travelling_ = true;
}

bool Travel::onTheWay(platform::Pc& pc, platform::WaitPoint point) {
  if (!travelling_) return false;
  // Keys typed before are the program's first: the way starts from where they lead, which the
  // program tells before it next waits.
  if (pc.keyboard.keyWaiting()) {
    // The keys still unread may lead elsewhere, so the place told so far is out of date.
    placeIsNew_ = false;
    return true;
  }
  if (way_) {
    if (place_ && !placeIsNew_) return true;
    const Way way = std::move(way_);
    // A moved-from std::function has an unspecified value, so it is emptied here, or the next wait
    // might ask for the way again.
    way_ = nullptr;
    const std::vector<platform::KeyStroke> keys = way(place_.value_or(formats::ReaderPlace{}));
    keys_.assign(keys.begin(), keys.end());
  }
  if (keys_.empty()) {
    travelling_ = false;
    arrived_ = true;
    return false;
  }
  if (point != platform::WaitPoint::delay) {
    pc.keyboard.type(keys_.front());
    keys_.pop_front();
  }
  return true;
}

bool Travel::takeArrival() {
  const bool arrived = arrived_;
  arrived_ = false;
  return arrived;
}

std::vector<platform::KeyStroke> keysBackToMenu(const formats::ReaderPlace& from) {
  using Screen = formats::ReaderPlace::Screen;
  // No Esc from the menu, one from the index, two from any other screen.
  const std::size_t levels = from.screen == Screen::menu ? 0 : from.screen == Screen::index ? 1 : 2;
  return std::vector<platform::KeyStroke>(levels, *namedKey("Esc"));
}

std::uint16_t menuRowAfterEsc(const formats::ReaderPlace& from) { return from.menuRow == 0 ? 1 : from.menuRow; }

}  // namespace host
