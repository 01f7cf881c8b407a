// The BIOS keyboard: a type-ahead buffer of 15 keys, each a character code and a scan code, and
// Ctrl-Break. A key read gives the character code, or for an extended key 0 and, at the next read,
// its scan code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "formats/key_stroke.h"

namespace platform {

using KeyStroke = formats::KeyStroke;

class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Puts a key at the end of the buffer; false, and the key is lost, when the buffer is full.
  bool type(KeyStroke key);
  void pressBreak() { breakPending_ = true; }

  // A key, a pending scan code or a Ctrl-Break waits; takes nothing away.
  bool keyWaiting() const { return breakPending_ || pendingScan_.has_value() || !buffer_.empty(); }
  std::size_t buffered() const { return buffer_.size(); }

  // The next byte of the key read: a character code, or the scan code after a 0. Nothing when no
  // key waits. Ctrl-Break is taken with takeBreak, not here.
  std::optional<std::uint8_t> readByte();
  bool takeBreak();

  void clear();

 private:
  std::deque<KeyStroke> buffer_;
  std::optional<std::uint8_t> pendingScan_;
  bool breakPending_ = false;
};

}  // namespace platform
