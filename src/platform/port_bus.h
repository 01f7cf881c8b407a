// The I/O port bus. Each device answers the ports it registers; the program's port reads and
// writes reach devices only through here, and a recorder keeps every access in order for tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual std::uint8_t in(std::uint16_t port) = 0;
  virtual void out(std::uint16_t port, std::uint8_t value) = 0;
  // The bytes written to `port` one after another, as `out` takes them; a device may take them
  // faster as a whole.
  virtual void outBytes(std::uint16_t port, std::span<const std::uint8_t> values) {
    for (const std::uint8_t value : values) out(port, value);
  }
};

struct PortAccess {
  enum class Kind { in, out, outWord };
  Kind kind;
  std::uint16_t port;
  std::uint16_t value;  // the byte read or written, or the whole word of a 16-bit write
  friend bool operator==(const PortAccess&, const PortAccess&) = default;
};

class PortBus {
 public:
  // `device` answers ports first..last; a later registration of the same port wins.
  void attach(std::uint16_t first, std::uint16_t last, PortDevice& device);

  // A port no device answers reads as 0xFF, as an open bus does; writes to it are lost.
  std::uint8_t in(std::uint16_t port);
  void out(std::uint16_t port, std::uint8_t value);
  // The bytes written to `port` one after another (a string output): the same as an `out` for
  // each, recorded as such.
  void outBytes(std::uint16_t port, std::span<const std::uint8_t> values);
  // A 16-bit write: the low byte goes to `port`, the high byte to `port` + 1.
  void outWord(std::uint16_t port, std::uint16_t value);

  void startRecording() {
    recording_ = true;
    log_.clear();
  }
  const std::vector<PortAccess>& recorded() const { return log_; }
  // Only the writes, in order (reads of status ports are usually noise in a test).
  std::vector<PortAccess> recordedWrites() const;

 private:
  PortDevice* deviceAt(std::uint16_t port) const;

  struct Range {
    std::uint16_t first;
    std::uint16_t last;
    PortDevice* device;
  };
  std::vector<Range> ranges_;
  // The port asked last and its device: the program writes one port many times in a row (768
  // palette bytes to the DAC, status polls of the card), so most accesses need no search.
  mutable std::uint16_t lastPort_ = 0;
  mutable PortDevice* lastDevice_ = nullptr;
  mutable bool lastKnown_ = false;
  bool recording_ = false;
  std::vector<PortAccess> log_;
};

}  // namespace platform
