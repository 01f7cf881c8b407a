/*
 * Queues keys first in, first out and hands them out byte by byte, with Ctrl-Break kept as a flag
 * outside the queue.
 */
#include "platform/keyboard.h"

namespace platform {

bool Keyboard::type(KeyStroke key) {
  if (buffer_.size() >= kCapacity) return false;
  buffer_.push_back(key);
  return true;
}

std::optional<std::uint8_t> Keyboard::readByte() {
  if (pendingScan_) {
    const std::uint8_t scan = *pendingScan_;
    pendingScan_.reset();
    return scan;
  }
  if (buffer_.empty()) return std::nullopt;
  const KeyStroke key = buffer_.front();
  buffer_.pop_front();
  // The key has already left the buffer, so its scan code waits here and precedes later keys.
  if (key.character == 0) pendingScan_ = key.scan;
  return key.character;
}

bool Keyboard::takeBreak() {
  const bool pending = breakPending_;
  breakPending_ = false;
  return pending;
}

void Keyboard::clear() {
  buffer_.clear();
  pendingScan_.reset();
  breakPending_ = false;
}

}  // namespace platform
