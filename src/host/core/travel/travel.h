// The way a host takes the reader to an address: by the keys a user would type, which the host
// types for the reader before any of the user's or the script's. At the start they lead from the
// topic menu (--open); later from wherever the reader is (the search panel, a cross-reference,
// Back and Forward, the page's address), first back to the topic menu with Esc and then as from
// the start. Meanwhile the host presents nothing, plays nothing, takes no input and sleeps not, so
// the first screen shown is the one those keys lead to, and the screens after it are the typed
// keys' own. Every host takes the reader anywhere through this one class.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/pc.h"

namespace host {

class Travel {
 public:
  // The keys from a place of the reader to where a way leads.
  using Way = std::function<std::vector<platform::KeyStroke>(const formats::ReaderPlace& from)>;

  // Sets out on the way these keys take from where the program is now (after any way not yet
  // finished): --open's keys, typed from the start.
  void start(const std::vector<platform::KeyStroke>& keys);
  // Sets out from wherever the reader is: once the program has read every key typed before, `way`
  // is asked for the keys from the place it told last (readerAt), or from the topic menu's first
  // row when it has told none yet. A way set out on while another is under way replaces it.
  void startFrom(Way way);
  // The place the program told before this wait; the host passes on every one.
  void readerAt(const formats::ReaderPlace& place) {
    place_ = place;
    placeIsNew_ = true;
  }

  // Called first at every wait point: types the next key when a key test or a key read finds the
  // keyboard empty. True while the reader is on its way, so that this wait is part of the journey.
  bool onTheWay(platform::Pc& pc, platform::WaitPoint point);

  // On the way, or set out and not yet at the first wait after it (clips then go unheard).
  bool travelling() const { return travelling_; }
  // True once at the first wait after a way has ended, at which the place told is where it led.
  bool takeArrival();

  // The place the program told last, and whether it has told one.
  const std::optional<formats::ReaderPlace>& place() const { return place_; }

 private:
  std::deque<platform::KeyStroke> keys_;
  Way way_;  // a way from wherever the reader is, not yet turned into keys
  std::optional<formats::ReaderPlace> place_;
  // A place told since the program last had keys to read: where the keys read have led.
  bool placeIsNew_ = false;
  bool travelling_ = false;
  bool arrived_ = false;
};

// The Esc keys that bring the reader back to the topic menu from `from` (the menu keeps the row of
// the volume left), and the row selected there.
std::vector<platform::KeyStroke> keysBackToMenu(const formats::ReaderPlace& from);
std::uint16_t menuRowAfterEsc(const formats::ReaderPlace& from);

}  // namespace host
