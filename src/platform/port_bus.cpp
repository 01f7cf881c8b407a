/*
 * Routes each port access to the device registered for that port and, while recording, logs it in
 * program order. Reads and writes share one lookup, which keeps its last answer so that repeated
 * accesses to a port skip the search. Attaching a device drops that answer.
 */
#include "platform/port_bus.h"

#include <algorithm>

namespace platform {

void PortBus::attach(std::uint16_t first, std::uint16_t last, PortDevice& device) {
  ranges_.push_back(Range{first, last, &device});
  // The kept answer may name a device that the new range now covers, or no device at all.
  lastKnown_ = false;
}

PortDevice* PortBus::deviceAt(std::uint16_t port) const {
  if (lastKnown_ && port == lastPort_) return lastDevice_;
  PortDevice* found = nullptr;
  // Searching from the newest range back makes the later registration win where ranges overlap.
  for (std::size_t i = ranges_.size(); i-- > 0;) {
    if (port >= ranges_[i].first && port <= ranges_[i].last) {
      found = ranges_[i].device;
      break;
    }
  }
  // A miss is kept too, so polling a port without a device searches once.
  lastPort_ = port;
  lastDevice_ = found;
  lastKnown_ = true;
  return found;
}

std::uint8_t PortBus::in(std::uint16_t port) {
  PortDevice* device = deviceAt(port);
  const std::uint8_t value = device != nullptr ? device->in(port) : 0xFF;
  if (recording_) log_.push_back(PortAccess{PortAccess::Kind::in, port, value});
  return value;
}

void PortBus::out(std::uint16_t port, std::uint8_t value) {
  // The write is logged before the device acts, and also when no device answers.
  if (recording_) log_.push_back(PortAccess{PortAccess::Kind::out, port, value});
  if (PortDevice* device = deviceAt(port)) device->out(port, value);
}

void PortBus::outBytes(std::uint16_t port, std::span<const std::uint8_t> values) {
  if (recording_) {
    for (const std::uint8_t value : values) log_.push_back(PortAccess{PortAccess::Kind::out, port, value});
  }
  if (PortDevice* device = deviceAt(port)) device->outBytes(port, values);
}

void PortBus::outWord(std::uint16_t port, std::uint16_t value) {
  if (recording_) log_.push_back(PortAccess{PortAccess::Kind::outWord, port, value});
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  const auto high = static_cast<std::uint8_t>(value >> 8);
  if (PortDevice* device = deviceAt(port)) device->out(port, low);
  // The port number wraps at 16 bits: after 0xFFFF comes 0. Writing 0x1234 to port 0x3C4 sends
  // 0x34 there, then 0x12 to 0x3C5.
  const auto next = static_cast<std::uint16_t>(port + 1);
  if (PortDevice* device = deviceAt(next)) device->out(next, high);
}

std::vector<PortAccess> PortBus::recordedWrites() const {
  std::vector<PortAccess> writes;
  std::copy_if(log_.begin(), log_.end(), std::back_inserter(writes),
               [](const PortAccess& access) { return access.kind != PortAccess::Kind::in; });
  return writes;
}

}  // namespace platform
