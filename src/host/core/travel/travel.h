// The keys a host types for the reader before any of the user's or the script's: the way to an
// address (--open, the page's address). The reader is on its way until the first wait at which the
// program has read them all; meanwhile the host presents nothing, plays nothing and sleeps not,
// so the first screen shown is the one those keys lead to.
#pragma once

#include <deque>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/pc.h"

namespace host {

class Travel {
 public:
  // Sets out on the way these keys take (after any way not yet finished).
  void start(const std::vector<platform::KeyStroke>& keys);

  // Called first at every wait point: types the next key when a key test or a key read finds the
  // keyboard empty. True while the reader is on its way, so that this wait is part of the journey.
  bool onTheWay(platform::Pc& pc, platform::WaitPoint point);

  // On the way, or set out and not yet at the first wait after it (clips then go unheard).
  bool travelling() const { return travelling_; }

 private:
  std::deque<platform::KeyStroke> keys_;
  bool travelling_ = false;
};

}  // namespace host
