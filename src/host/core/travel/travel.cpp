#include "host/core/travel/travel.h"

namespace host {

void Travel::start(const std::vector<platform::KeyStroke>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  if (!keys_.empty()) travelling_ = true;
}

bool Travel::onTheWay(platform::Pc& pc, platform::WaitPoint point) {
  if (!travelling_) return false;
  if (pc.keyboard.keyWaiting()) return true;
  if (keys_.empty()) {
    travelling_ = false;
    return false;
  }
  if (point != platform::WaitPoint::delay) {
    pc.keyboard.type(keys_.front());
    keys_.pop_front();
  }
  return true;
}

}  // namespace host
